// The orthographic 2D camera: it looks along the z axis at the map plane from its transform's
// position; the orthographic size is half the visible height in world units.
//
// Screen coordinates are output pixels, x to the right and y downward as SDL reports them,
// (0, 0) the top-left corner. The pixel size of the output is given by the render system
// every frame (SetPixelSize); until then a camera assumes 1280 x 720. The camera's rotation is
// not used: the view is always axis-aligned.
#pragma once

#include "engine/core/Vec.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class Scene;

class Camera : public Component {
    REFRACT_COMPONENT("engine.Camera")
public:
    // The scene's main camera: the first active, enabled camera; null when there is none.
    static Camera* Main(const Scene& scene);

    void Reflect(FieldVisitor& v) override
    {
        v.Field("OrthographicSize", m_OrthographicSize);
        v.Field("BackgroundColor", BackgroundColor);
    }

    float OrthographicSize() const { return m_OrthographicSize; }
    // Sizes at or below 0 are ignored.
    void SetOrthographicSize(float size);

    int PixelWidth() const { return m_PixelWidth; }
    int PixelHeight() const { return m_PixelHeight; }
    // Re-applies a pixel-perfect component on the same object, so its PPU keeps holding.
    void SetPixelSize(int width, int height);
    // Width / height of the output.
    float Aspect() const { return static_cast<float>(m_PixelWidth) / static_cast<float>(m_PixelHeight); }
    // Screen pixels per world unit at the current size.
    float PixelsPerUnit() const { return static_cast<float>(m_PixelHeight) / (2.0f * m_OrthographicSize); }

    // The screen point of a world point; z is the world point's distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The world point under a screen point; z is the camera's z plus the screen point's z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The visible world rectangle.
    Rect ViewRect() const;

    Rgba BackgroundColor{0.1f, 0.1f, 0.12f, 1.0f};

private:
    float m_OrthographicSize = 5.0f;
    int m_PixelWidth = 1280;
    int m_PixelHeight = 720;
};

} // namespace engine
