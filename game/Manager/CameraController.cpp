/*
 * Places one orthographic camera from three inputs: the view rectangle, the screen insets and the
 * current PPU. FrameMap stores a map, and Reframe then picks the zoom, sets the view rectangle,
 * centres the camera and nudges it towards the points to keep. CalculateCameraPosArea turns the
 * inputs into travel limits and CanMoveCamera, which MoveCamera obeys, so it has to run again
 * after a change to any of them. LateUpdate compares the screen size and insets with those last
 * framed and calls Reframe when they differ.
 */
#include "Manager/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

REFRACT_REGISTER_COMPONENT(CameraController)

using engine::Vec2;
using engine::Vec3;

// The scene's main camera comes first, and one on this object is the fallback. With neither, the
// methods that need a camera return early.
void CameraController::Awake()
{
    engine::Camera* camera = engine::Camera::Main(GetScene());
    if (camera == nullptr) camera = GetComponent<engine::Camera>();
    m_Camera = camera;
    m_CameraTrans = camera != nullptr ? &camera->GetGameObject() : nullptr;
    m_PixelPerfect = GetComponent<engine::PixelPerfectCamera>();
}

void CameraController::Start()
{
    // This overwrites the limits in place, so a second call would scale them again. The starting
    // PPU is read afterwards because ChooseZoom clamps it to the scaled limits.
    ApplyUIScale(m_UIScale);
    m_StartPPU = PPU();
}

int CameraController::RoundDownTo4(int value, float scale)
{
    // Cutting off the fraction keeps a multiple of 4: 96 at scale 0.7 gives 67.2 / 4 = 16.8, cut
    // to 16, so 64.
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

float CameraController::WorldPerPixel() const
{
    const int ppu = PPU();
    // Zero without a PPU, so the insets then count for nothing and no division by zero happens.
    return ppu > 0 ? 1.0f / static_cast<float>(ppu) : 0.0f;
}

Vec2 CameraController::FramedCenter() const
{
    const float k = WorldPerPixel();
    // With 200 pixels covered on the left, none on the right and PPU 50, the centre moves 2 units
    // left, so the map shows 100 pixels further right, in the middle of the free strip.
    return {
        ViewCenter.x + 0.5f * (m_Insets.Right - m_Insets.Left) * k, ViewCenter.y + 0.5f * (m_Insets.Top - m_Insets.Bottom) * k};
}

void CameraController::SetScreenInsets(const ScreenInsets& insets) { m_Insets = insets; }

engine::Rect CameraController::FreeWorldArea() const
{
    const engine::Camera* camera = m_Camera.Get();
    if (camera == nullptr) return {};
    const float h = camera->OrthographicSize();
    const float w = h * camera->Aspect();
    const float k = WorldPerPixel();
    const Vec3 p = camera->GetTransform().Position();
    const float left = p.x - w + m_Insets.Left * k;
    const float bottom = p.y - h + m_Insets.Bottom * k;
    // Insets wider than the screen give a size of 0, not a negative one.
    return {
        left, bottom, std::max(0.0f, p.x + w - m_Insets.Right * k - left), std::max(0.0f, p.y + h - m_Insets.Top * k - bottom)};
}

void CameraController::FrameMap(engine::Rect mapArea, std::vector<Vec2> keepInView)
{
    m_MapArea = mapArea;
    m_KeepInView = std::move(keepInView);
    m_HasMap = true;
    m_AutoZoom = true;
    Reframe();
}

void CameraController::ChooseZoom()
{
    engine::PixelPerfectCamera* pp = m_PixelPerfect.Get();
    const engine::Camera* camera = m_Camera.Get();
    if (pp == nullptr || camera == nullptr) return;
    const float freeW = static_cast<float>(camera->PixelWidth()) - m_Insets.Left - m_Insets.Right;
    const float freeH = static_cast<float>(camera->PixelHeight()) - m_Insets.Bottom - m_Insets.Top;
    int ppu = std::clamp(m_StartPPU > 0 ? m_StartPPU : pp->AssetsPPU(), MinPPU, MaxPPU);
    // For a map 20 units wide, 1100 free pixels and a start of 64, the widths 1280, 1200 and 1120
    // are too large and PPU 52 (1040) is taken, if the height fits too. When nothing fits, the
    // last step not below MinPPU stays.
    while (ppu - 4 >= MinPPU &&
        (m_MapArea.width * static_cast<float>(ppu) > freeW || m_MapArea.height * static_cast<float>(ppu) > freeH))
        ppu -= 4;
    if (ppu != pp->AssetsPPU()) pp->SetAssetsPPU(ppu);
}

void CameraController::KeepInView()
{
    // Half a tile of room around each point, so the whole tile shows.
    constexpr float Margin = 0.5f;
    for (const Vec2& point : m_KeepInView) {
        // Read again for each point, since the move for the previous one may have shifted the
        // camera. When the points cannot all fit, later ones win.
        const engine::Rect free = FreeWorldArea();
        Vec3 move{0, 0, 0};
        if (point.x - Margin < free.x)
            move.x = point.x - Margin - free.x;
        else if (point.x + Margin > free.x + free.width)
            move.x = point.x + Margin - free.x - free.width;
        if (point.y - Margin < free.y)
            move.y = point.y - Margin - free.y;
        else if (point.y + Margin > free.y + free.height)
            move.y = point.y + Margin - free.y - free.height;
        MoveCamera(move);
    }
}

void CameraController::Reframe()
{
    if (const engine::Camera* camera = m_Camera.Get()) {
        m_FramedWidth = camera->PixelWidth();
        m_FramedHeight = camera->PixelHeight();
    }
    // Recorded even with no map set, or LateUpdate would call this every frame.
    m_FramedInsets = m_Insets;
    if (!m_HasMap) return;
    if (m_AutoZoom) ChooseZoom();
    const Vec2 size{1.5f * m_MapArea.width, 1.5f * m_MapArea.height};
    const Vec2 centre{m_MapArea.x + m_MapArea.width / 2.0f, m_MapArea.y + m_MapArea.height / 2.0f};
    const Vec2 lowerLeft = centre - size / 2.0f;
    SetViewArea(lowerLeft + size, lowerLeft);
    MoveToCenter();
    // MoveToCenter ignores the travel limits; this second pass clamps the centred position to
    // them.
    CalculateCameraPosArea();
    KeepInView();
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
    // The HUD's strips widen the area, so the free part of the screen reaches every edge.
    const float k = WorldPerPixel();
    // A view from x = -5 to 25 with a half screen of 10 lets the centre travel from 5 to 15; a
    // left inset worth 4 units lowers the 5 to 1.
    CameraPosUpRight = {ViewUpRight.x - w + m_Insets.Right * k, ViewUpRight.y - h + m_Insets.Top * k};
    CameraPosBottonLeft = {ViewBottonLeft.x + w - m_Insets.Left * k, ViewBottonLeft.y + h - m_Insets.Bottom * k};
    if (CameraPosUpRight.x > CameraPosBottonLeft.x && CameraPosUpRight.y > CameraPosBottonLeft.y &&
        (CameraPosUpRight - CameraPosBottonLeft).Length() >= CameraAreaDiagonalMinLength) {
        // Set before the call, because MoveCamera does nothing while the flag is false; the zero
        // movement just clamps the present position to the new limits.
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
        clamp(p.y + movement.y, CameraPosBottonLeft.y, CameraPosUpRight.y), p.z + movement.z});
}

void CameraController::AddSize(float sign)
{
    engine::PixelPerfectCamera* pp = m_PixelPerfect.Get();
    if (pp == nullptr) return;
    const int step = sign >= 0.0f ? 4 : -4;
    int next = pp->AssetsPPU() + step;
    if (next < MinPPU)
        next = MinPPU;
    else if (next > MaxPPU)
        next = MaxPPU;
    // At a limit nothing changes, and a press there does not switch off the automatic zoom.
    if (next == pp->AssetsPPU()) return;
    m_AutoZoom = false; // the player's zoom holds for the rest of the level
    pp->SetAssetsPPU(next);
    CalculateCameraPosArea();
}

void CameraController::MoveToCenter()
{
    engine::GameObject* object = m_CameraTrans.Get();
    if (object == nullptr) return;
    const Vec3 p = object->GetTransform().Position();
    const Vec2 centre = FramedCenter();
    object->GetTransform().SetPosition({centre.x, centre.y, p.z});
}

Vec3 CameraController::ScreenToWorldPoint(Vec3 screenPoint) const
{
    const engine::Camera* camera = m_Camera.Get();
    if (camera == nullptr) return screenPoint;
    Vec3 world = camera->ScreenToWorldPoint(screenPoint);
    // Results carry the camera's own depth, so while that depth holds, the difference of two
    // points has no z part and can go to MoveCamera as a pan.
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
    // A new screen size (a resize, fullscreen and back) or HUD frames the map again.
    if (const engine::Camera* camera = m_Camera.Get())
        if (camera->PixelWidth() != m_FramedWidth || camera->PixelHeight() != m_FramedHeight || !(m_Insets == m_FramedInsets))
            Reframe();

    engine::RenderSystem* render = GetScene().GetSystem<engine::RenderSystem>();
    if (render == nullptr || !render->Debug().Enabled()) return;
    if (CanMoveCamera) render->Debug().AddWireRect(ViewCenter, CameraPosUpRight - CameraPosBottonLeft, engine::Rgba{0, 1, 1, 1});
    render->Debug().AddWireRect(ViewCenter, ViewUpRight - ViewBottonLeft, engine::Rgba{1, 0.92156863f, 0.015686275f, 1});
}
