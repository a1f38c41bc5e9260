// An image element: a sprite drawn over the layout rectangle, tinted by Color; without a
// sprite it fills the rectangle with Color. The template field "Sprite" is a resource path,
// loaded through the render module's sprite cache when first needed (a missing file is
// logged once by the cache and the image fills its rectangle instead). SetNativeSize sizes
// the rectangle to the sprite's natural pixel size.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
    REFRACT_COMPONENT("engine.Image")
public:
    // The sprite shown, or none.
    const SpritePtr& GetSprite();
    void SetSprite(SpritePtr sprite);
    // Loads by resource path; an empty path clears the sprite.
    void SetSprite(std::string_view path);
    // The sprite's natural size in pixels, or (0, 0) without a sprite.
    Vec2 SpriteSize();
    void SetNativeSize();

    Kind GetKind() const override { return Kind::Image; }
    void Reflect(FieldVisitor& v) override;

private:
    std::string m_SpritePath;
    SpritePtr m_Sprite;
    bool m_Loaded = false;
};

} // namespace engine
