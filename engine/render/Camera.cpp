/*
 * Picks the scene's main camera and converts between world units and output pixels, both ways
 * through PixelsPerUnit and the transform's position. SetPixelSize changes the height that scale
 * rests on, then lets a PixelPerfectCamera recompute the orthographic size from it.
 */
#include "engine/render/Camera.h"

#include "engine/render/PixelPerfectCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

REFRACT_REGISTER_COMPONENT(Camera)

Camera* Camera::Main(const Scene& scene)
{
    Camera* first = scene.FindObjectOfType<Camera>();
    // The usual case needs no list; the cameras are gathered only when the first one found is
    // inactive.
    if (first == nullptr || first->IsActiveAndEnabled()) return first;
    std::vector<Camera*> cameras;
    scene.FindObjectsOfType(cameras);
    for (Camera* camera : cameras)
        if (camera->IsActiveAndEnabled()) return camera;
    return nullptr;
}

void Camera::SetOrthographicSize(float size)
{
    // The comparison refuses NaN too; a size of 0 would make PixelsPerUnit divide by zero.
    if (size > 0.0f) m_OrthographicSize = size;
}

void Camera::SetPixelSize(int width, int height)
{
    if (width < 1 || height < 1) return;
    if (width == m_PixelWidth && height == m_PixelHeight) return;
    m_PixelWidth = width;
    m_PixelHeight = height;
    if (auto* pixelPerfect = GetComponent<PixelPerfectCamera>()) pixelPerfect->Apply();
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    const Vec3 eye = GetTransform().Position();
    const float ppu = PixelsPerUnit();
    // At 720 pixels high and size 5, ppu is 72: one unit above the eye gives y = 360 - 72 = 288.
    return {(world.x - eye.x) * ppu + static_cast<float>(m_PixelWidth) * 0.5f,
        static_cast<float>(m_PixelHeight) * 0.5f - (world.y - eye.y) * ppu, world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const
{
    const Vec3 eye = GetTransform().Position();
    const float ppu = PixelsPerUnit();
    return {eye.x + (screen.x - static_cast<float>(m_PixelWidth) * 0.5f) / ppu,
        eye.y + (static_cast<float>(m_PixelHeight) * 0.5f - screen.y) / ppu, eye.z + screen.z};
}

Rect Camera::ViewRect() const
{
    const Vec3 eye = GetTransform().Position();
    const float h = m_OrthographicSize;
    const float w = h * Aspect();
    return {eye.x - w, eye.y - h, 2.0f * w, 2.0f * h};
}

} // namespace engine
