/*
 * Ages a pooled text and keeps it over its world point. Init stores the point and the parent and
 * places the text at once; Update then raises the point, shrinks the scale and places it again,
 * until the time is up. Both position it through Place, which needs the rectangle fetched by
 * Awake.
 */
#include "UI/Item/FloatingText.h"

#include "GameEntry.h"
#include "Manager/CameraController.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "UI/LayoutExtension.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

REFRACT_REGISTER_COMPONENT(FloatingText)

void FloatingText::Awake() { m_RectTrans = LayoutExtension::GetOrAddComponent<engine::RectTransform>(GetGameObject()); }

// Age and scale are left alone here: a reused text counts on Update having reset both before
// handing it back.
void FloatingText::Init(engine::Vec3 worldPos, std::string_view text, engine::Rgba color, engine::RectTransform* parentRectTrans)
{
    if (engine::Text* label = m_Text.Get()) {
        label->SetText(text);
        label->SetColor(color);
    }
    m_ParentRectTrans = parentRectTrans;
    m_WorldPos = worldPos;
    Place();
}

engine::Vec3 FloatingText::WorldToScreen(engine::Vec3 world) const
{
    if (const CameraController* controller = GameEntry::Camera()) return controller->WorldToScreenPoint(world);
    if (const engine::Camera* camera = engine::Camera::Main(GetScene())) return camera->WorldToScreenPoint(world);
    return world;
}

void FloatingText::Place()
{
    m_ScreenPos = WorldToScreen(m_WorldPos);
    engine::RectTransform* parent = m_ParentRectTrans.Get();
    engine::RectTransform* own = m_RectTrans.Get();
    engine::Vec2 local;
    // Without both rectangles, or when the point does not convert, the text keeps its last
    // position.
    if (parent != nullptr && own != nullptr && parent->ScreenPointToLocalPoint(m_ScreenPos.XY(), local))
        own->SetAnchoredPosition(local);
}

void FloatingText::Update()
{
    const float dt = GetTime().DeltaTime();
    m_Timer += dt;
    if (m_Timer > AnimSeconds) {
        m_Timer = 0.0f;
        GetTransform().SetLocalScale({1, 1, 1});
        if (ObjectPoolManager* pools = GameEntry::ObjectPool())
            pools->Unspawn(&GetGameObject());
        else
            GetGameObject().SetActive(false);
        return;
    }
    m_WorldPos.y += MoveSpeed * dt;
    const engine::Vec3 s = GetTransform().LocalScale();
    // Subtracting from the current scale, 0.5 s at 1 per second takes it from 1 to about 0.5.
    GetTransform().SetLocalScale({s.x - ScaleSpeed * dt, s.y - ScaleSpeed * dt, s.z - ScaleSpeed * dt});
    Place();
}
