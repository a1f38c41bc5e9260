// Draws a sprite in the world: centred on its object, `Size` world units large (before the
// transform's scale), turned with the transform's rotation, tinted by `Color` and ordered by
// `SortingOrder` (higher on top). A disabled renderer, or one on an inactive object, is not
// drawn; one without a sprite draws nothing.
//
// Template fields: "Sprite" (store path), "Color", "SortingOrder", "Size", "FlipX", "FlipY".
// A sprite path that names no image logs an error and leaves the renderer without a sprite.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class SpriteRenderer : public Component {
    REFRACT_COMPONENT("engine.SpriteRenderer")
public:
    ~SpriteRenderer() override;

    void Reflect(FieldVisitor& v) override
    {
        v.Field("Sprite", m_SpritePath);
        v.Field("Color", m_Color);
        v.Field("SortingOrder", m_SortingOrder);
        v.Field("Size", m_Size);
        v.Field("FlipX", m_FlipX);
        v.Field("FlipY", m_FlipY);
    }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    const SpritePtr& GetSprite() const { return m_Sprite; }
    void SetSprite(SpritePtr sprite);
    // Loads through the sprite cache; false (error logged, no sprite) when it cannot.
    bool SetSprite(std::string_view path);

    Rgba Color() const { return m_Color; }
    void SetColor(Rgba color) { m_Color = color; }
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    Vec2 Size() const { return m_Size; }
    void SetSize(Vec2 size) { m_Size = size; }
    bool FlipX() const { return m_FlipX; }
    void SetFlipX(bool flip) { m_FlipX = flip; }
    bool FlipY() const { return m_FlipY; }
    void SetFlipY(bool flip) { m_FlipY = flip; }

    // Every active and enabled renderer of the process, in no particular order (the render
    // system filters by scene and sorts).
    static const std::vector<SpriteRenderer*>& ActiveRenderers();

private:
    void Join();
    void Leave();

    std::string m_SpritePath;
    SpritePtr m_Sprite;
    Rgba m_Color{1, 1, 1, 1};
    int m_SortingOrder = 0;
    Vec2 m_Size{1, 1};
    bool m_FlipX = false;
    bool m_FlipY = false;
    std::int64_t m_ActiveIndex = -1;
};

} // namespace engine
