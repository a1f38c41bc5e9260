/*
 * Holds a sprite by resource path and by pointer, and loads it on the first GetSprite after the
 * path was set; m_Loaded tells whether the pointer is current.
 */
#include "engine/ui/Image.h"

#include "engine/render/SpriteCache.h"
#include "engine/ui/RectTransform.h"

REFRACT_REGISTER_COMPONENT(engine::Image)

namespace engine {

void Image::Reflect(FieldVisitor& v)
{
    Graphic::Reflect(v);
    v.Field("Sprite", m_SpritePath);
    m_Loaded = false;
}

const SpritePtr& Image::GetSprite()
{
    if (!m_Loaded) {
        // Set whatever the load gives, so a missing file is not asked for on every call.
        m_Loaded = true;
        m_Sprite = m_SpritePath.empty() ? nullptr : SpriteCache::Load(m_SpritePath);
    }
    return m_Sprite;
}

void Image::SetSprite(SpritePtr sprite)
{
    m_Sprite = std::move(sprite);
    m_SpritePath = m_Sprite ? m_Sprite->Path() : std::string();
    m_Loaded = true;
}

void Image::SetSprite(std::string_view path)
{
    m_SpritePath.assign(path);
    m_Loaded = false;
}

Vec2 Image::SpriteSize()
{
    const SpritePtr& sprite = GetSprite();
    if (!sprite) return {};
    return {static_cast<float>(sprite->NaturalWidth()), static_cast<float>(sprite->NaturalHeight())};
}

void Image::SetNativeSize()
{
    const Vec2 size = SpriteSize();
    // Without a sprite the size is (0, 0) and the rectangle keeps its own.
    if (size.x > 0 && size.y > 0) GetRectTransform().SetSize(size);
}

} // namespace engine
