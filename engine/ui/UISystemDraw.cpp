// Drawing of the UI system's layers through the render module (see UISystem.h).
#include <SDL.h>

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// SDL's quad order is top-left, top-right, bottom-right, bottom-left; an item's corners are
// lower-left, upper-left, upper-right, lower-right of the element.
void MakeQuad(const UIDrawItem& item, SDL_Vertex (&quad)[4])
{
    const SDL_Color color = Renderer::ToColor(item.color);
    // Starting at corner 1 and wrapping round to 0 turns one order into the other: quad[3], SDL's
    // bottom-left, takes corners[0].
    const int order[4] = {1, 2, 3, 0};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        const Vec2 p = item.corners[order[k]];
        quad[k].position = {p.x, p.y};
        quad[k].color = color;
        quad[k].tex_coord = uv[k];
    }
}
} // namespace

UISystem::~UISystem() { ReleaseTextures(); }

// Clearing the owner as well makes the next DrawTo start from an empty cache and upload each label
// it draws again.
void UISystem::ReleaseTextures()
{
    for (auto& [id, entry] : m_TextTextures)
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    m_TextTextures.clear();
    m_TextureOwner = nullptr;
}

void UISystem::DrawTo(Renderer& renderer)
{
    // An SDL texture works only with the renderer that created it, so a change of renderer empties
    // the cache before any entry is used.
    if (m_TextureOwner != renderer.Native()) {
        ReleaseTextures();
        m_TextureOwner = renderer.Native();
    }
    // Entries stamped with this number are the ones the sweep at the end keeps.
    ++m_DrawFrame;
    CollectDrawList();
    const float scale = UIScale();
    for (const UIDrawLayer& layer : m_Layers) {
        for (std::size_t i = layer.first; i < layer.first + layer.count; ++i) {
            const UIDrawItem& item = m_Items[i];
            // A label faded to alpha 0 is skipped before its entry is stamped, so it loses its
            // texture in this pass and is uploaded again when it reappears.
            if (item.color.a <= 0.0f) continue;
            SDL_Vertex quad[4];
            MakeQuad(item, quad);
            // The graphic is alive: the list was collected from live objects just now.
            auto* graphic = const_cast<Graphic*>(item.graphic);
            if (graphic->GetKind() == Graphic::Kind::Image) {
                auto* image = static_cast<Image*>(graphic);
                SDL_Texture* texture = nullptr;
                if (const SpritePtr& sprite = image->GetSprite()) {
                    // Edge lengths stay right when the element is rotated, unlike coordinate
                    // differences. Corners 0 to 2 at (10,60), (10,20), (110,20) give w = 100 and h
                    // = 40.
                    const float w = Vec2::Distance(item.corners[1], item.corners[2]);
                    const float h = Vec2::Distance(item.corners[0], item.corners[1]);
                    texture = renderer.Texture(*sprite, w, h);
                }
                // An image without a sprite is still queued, with a null texture; its colour is in
                // the vertices.
                renderer.QueueQuad(texture, quad);
                continue;
            }
            auto* text = static_cast<Text*>(graphic);
            SDL_Surface* picture = text->Rendered(scale);
            if (picture == nullptr) continue;
            TextTexture& entry = m_TextTextures[text->GetInstanceID()];
            // The null test also catches a creation that failed earlier, so it is tried again on
            // the next draw.
            if (entry.texture == nullptr || entry.version != text->RenderVersion()) {
                if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
                entry.texture = SDL_CreateTextureFromSurface(renderer.Native(), picture);
                if (entry.texture != nullptr) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                entry.version = text->RenderVersion();
                ++m_TextUploads;
            }
            // Stamped before queueing, so the sweep never destroys a texture queued in this pass.
            entry.lastFrame = m_DrawFrame;
            if (entry.texture != nullptr) renderer.QueueQuad(entry.texture, quad);
        }
    }
    renderer.Flush();
    // Labels not drawn this frame (destroyed, hidden) give their textures back.
    for (auto it = m_TextTextures.begin(); it != m_TextTextures.end();) {
        if (it->second.lastFrame != m_DrawFrame) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            // erase returns the following entry, so the iterator advances by itself only in the
            // other branch.
            it = m_TextTextures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
