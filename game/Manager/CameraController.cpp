#include "Manager/CameraController.h"

#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

REFRACT_REGISTER_COMPONENT(CameraController)

using engine::Vec2;
using engine::Vec3;

void CameraController::Awake()
{
    engine::Camera* camera = engine::Camera::Main(GetScene());
    if (camera == nullptr) camera = GetComponent<engine::Camera>();
    m_Camera = camera;
    m_CameraTrans = camera != nullptr ? &camera->GetGameObject() : nullptr;
    m_PixelPerfect = GetComponent<engine::PixelPerfectCamera>();
}

void CameraController::Start() { ApplyUIScale(m_UIScale); }

int CameraController::RoundDownTo4(int value, float scale)
{
    return 4 * static_cast<int>(std::trunc(static_cast<float>(value) * scale / 4.0f));
}

void CameraController::ApplyUIScale(float scale)
{
    MinPPU = RoundDownTo4(MinPPU, scale);
    MaxPPU = RoundDownTo4(MaxPPU, scale);
    if (engine::PixelPerfectCamera* pp = m_PixelPerfect.Get()) pp->SetAssetsPPU(RoundDownTo4(pp->AssetsPPU(), scale));
}

int CameraController::PPU() const
{
    const engine::PixelPerfectCamera* pp = m_PixelPerfect.Get();
    return pp != nullptr ? pp->AssetsPPU() : 0;
}

void CameraController::SetViewArea(Vec2 upRight, Vec2 bottonLeft)
{
    ViewUpRight = upRight;
    ViewBottonLeft = bottonLeft;
    ViewCenter = (upRight + bottonLeft) * 0.5f;
    CalculateCameraPosArea();
}

void CameraController::CalculateCameraPosArea()
{
    const engine::Camera* camera = m_Camera.Get();
    if (camera == nullptr) return;
    const float h = camera->OrthographicSize();
    const float w = h * camera->Aspect();
    CameraPosUpRight = {ViewUpRight.x - w, ViewUpRight.y - h};
    CameraPosBottonLeft = {ViewBottonLeft.x + w, ViewBottonLeft.y + h};
    if (CameraPosUpRight.x > CameraPosBottonLeft.x && CameraPosUpRight.y > CameraPosBottonLeft.y &&
        (CameraPosUpRight - CameraPosBottonLeft).Length() >= CameraAreaDiagonalMinLength) {
        CanMoveCamera = true;
        MoveCamera({0, 0, 0});
    } else {
        CanMoveCamera = false;
        MoveToCenter();
    }
}

void CameraController::MoveCamera(Vec3 movement)
{
    if (!CanMoveCamera) return;
    engine::GameObject* object = m_CameraTrans.Get();
    if (object == nullptr) return;
    auto clamp = [](float v, float low, float high) {
        if (v < low) return low;
        if (v > high) return high;
        return v;
    };
    const Vec3 p = object->GetTransform().Position();
    object->GetTransform().SetPosition({clamp(p.x + movement.x, CameraPosBottonLeft.x, CameraPosUpRight.x),
                                        clamp(p.y + movement.y, CameraPosBottonLeft.y, CameraPosUpRight.y),
                                        p.z + movement.z});
}

void CameraController::AddSize(float sign)
{
    engine::PixelPerfectCamera* pp = m_PixelPerfect.Get();
    if (pp == nullptr) return;
    const int step = sign >= 0.0f ? 4 : -4;
    int next = pp->AssetsPPU() + step;
    if (next < MinPPU) next = MinPPU;
    else if (next > MaxPPU) next = MaxPPU;
    if (next == pp->AssetsPPU()) return;
    pp->SetAssetsPPU(next);
    CalculateCameraPosArea();
}

void CameraController::MoveToCenter()
{
    engine::GameObject* object = m_CameraTrans.Get();
    if (object == nullptr) return;
    const Vec3 p = object->GetTransform().Position();
    object->GetTransform().SetPosition({ViewCenter.x, ViewCenter.y, p.z});
}

Vec3 CameraController::ScreenToWorldPoint(Vec3 screenPoint) const
{
    const engine::Camera* camera = m_Camera.Get();
    if (camera == nullptr) return screenPoint;
    Vec3 world = camera->ScreenToWorldPoint(screenPoint);
    world.z = camera->GetTransform().Position().z;
    return world;
}

Vec3 CameraController::WorldToScreenPoint(Vec3 worldPos) const
{
    const engine::Camera* camera = m_Camera.Get();
    if (camera == nullptr) return worldPos;
    return camera->WorldToScreenPoint(worldPos);
}

void CameraController::LateUpdate()
{
    engine::RenderSystem* render = GetScene().GetSystem<engine::RenderSystem>();
    if (render == nullptr || !render->Debug().Enabled()) return;
    if (CanMoveCamera)
        render->Debug().AddWireRect(ViewCenter, CameraPosUpRight - CameraPosBottonLeft, engine::Rgba{0, 1, 1, 1});
    render->Debug().AddWireRect(ViewCenter, ViewUpRight - ViewBottonLeft,
                                engine::Rgba{1, 0.92156863f, 0.015686275f, 1});
}
