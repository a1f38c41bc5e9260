// An image element: a sprite from the resource store drawn over the layout rectangle, tinted
// by Color; without a sprite it fills the rectangle with Color. SetNativeSize sizes the
// rectangle to the sprite's pixel size.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
    REFRACT_COMPONENT("engine.Image")
public:
    const std::string& SpritePath() const { return m_SpritePath; }
    void SetSpritePath(std::string_view path);
    // The sprite's pixel size, or (0, 0) when it has none or it cannot be loaded.
    Vec2 SpriteSize() const;
    void SetNativeSize();

    Kind GetKind() const override { return Kind::Image; }
    void Reflect(FieldVisitor& v) override;

private:
    std::string m_SpritePath;
};

} // namespace engine
