#include "engine/ui/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>

#include "engine/resources/ResourceStore.h"
#include "engine/ui/RectTransform.h"

REFRACT_REGISTER_COMPONENT(engine::Image)

namespace engine {

void Image::Reflect(FieldVisitor& v)
{
    Graphic::Reflect(v);
    v.Field("Sprite", m_SpritePath);
}

void Image::SetSpritePath(std::string_view path) { m_SpritePath.assign(path); }

Vec2 Image::SpriteSize() const
{
    if (m_SpritePath.empty()) return {};
    static std::map<std::string, Vec2, std::less<>> sizes;
    auto it = sizes.find(m_SpritePath);
    if (it != sizes.end()) return it->second;
    Vec2 size{};
    if (auto file = ResourceStore::Shared().Resolve(m_SpritePath, {".png", ".svg"})) {
        if (SDL_Surface* s = IMG_Load(file->string().c_str())) {
            size = {static_cast<float>(s->w), static_cast<float>(s->h)};
            SDL_FreeSurface(s);
        }
    }
    sizes.emplace(m_SpritePath, size);
    return size;
}

void Image::SetNativeSize()
{
    const Vec2 size = SpriteSize();
    if (size.x > 0 && size.y > 0) GetRectTransform().SetSize(size);
}

} // namespace engine
