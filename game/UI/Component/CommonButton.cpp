/*
 * Pointer events drive the button's scale: a press sets it outright, and a release starts
 * SmoothScale, which eases it back frame by frame. Both work on m_Trans, so Awake must run before
 * any press, and a derived class that overrides Awake has to call this one.
 */
#include "UI/Component/CommonButton.h"

#include <algorithm>

#include "GameEntry.h"
#include "Manager/Sound/SoundExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PointerEventData.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

REFRACT_REGISTER_COMPONENT(CommonButton)

void CommonButton::Reflect(engine::FieldVisitor& v) { v.Field("Outline", Outline); }

void CommonButton::Awake()
{
    m_Trans = &GetTransform();
    OnClick.Subscribe(engine::Delegate<void()>::Bind<&CommonButton::PlayClickSound>(this));
}

void CommonButton::PlayClickSound()
{
    if (SoundManager* sound = GameEntry::Sound(GetScene())) SoundExtension::PlayClickSound(*sound);
}

void CommonButton::OnPointerEnter(engine::PointerEventData&)
{
    if (engine::GameObject* outline = Outline.Get()) outline->SetActive(true);
    OnHover();
}

void CommonButton::OnPointerExit(engine::PointerEventData&)
{
    if (engine::GameObject* outline = Outline.Get()) outline->SetActive(false);
}

void CommonButton::OnPointerDown(engine::PointerEventData& data)
{
    data.used = true;
    m_Trans->SetLocalScale({OnClickScale, OnClickScale, OnClickScale});
    OnClick();
}

void CommonButton::OnPointerUp(engine::PointerEventData& data)
{
    data.used = true;
    // Ends an earlier release's easing, so that two routines do not write the scale together.
    StopAllRoutines();
    StartRoutine(SmoothScale(m_Trans, {1, 1, 1}, ScaleTime));
}

engine::Routine CommonButton::SmoothScale(engine::Transform* target, engine::Vec3 scale, float duration)
{
    // The target is this button's own transform, which lives as long as the routine's host.
    float t = 0.0f;
    const engine::Vec3 start = target->LocalScale();
    while (t < duration) {
        t += GetTime().UnscaledDeltaTime();
        // The clamp stops a long frame from overshooting: from 0.85, half the duration gives
        // 0.925, and any time past the end gives 1.
        const float k = std::clamp(t / duration, 0.0f, 1.0f);
        target->SetLocalScale(start + (scale - start) * k);
        co_await engine::WaitForEndOfFrame{};
    }
    // Also covers a duration of zero, where the loop and its division are skipped.
    target->SetLocalScale(scale);
}
