// Draws the scene's world through a Renderer once per frame:
//
//   Draw      clear to the main camera's background, draw every active SpriteRenderer of
//             the scene sorted by sorting order, then sprite, then creation order, in
//             batches of one SDL_RenderGeometry call per run of quads sharing a texture
//             (turned sprites on the offscreen renderer are blended at once instead, see
//             Renderer::QueueSprite); then the debug overlay (DebugDraw) when it is on.
//   EndFrame  present (after every other system's Draw, so UI drawn in a later system's
//             Draw lands on top of the world).
//
// Sprites wholly outside the view are skipped. The collected list is kept between frames, so
// a warm frame allocates nothing.
//
// A cached layer (SetCachedLayer) holds the sprites of the lowest sorting orders over a world
// area, such as a map's ground: they are drawn once into a texture of the area at the camera's
// pixels per unit, over the camera's background, and each frame copies that texture with one
// call. It is drawn again only when one of its sprites changes (sprite, colour, size, flip,
// placement, joining or leaving the layer) or the zoom or the background does; panning only
// moves the copy. An area larger than MaxCachedPixels a side is drawn sprite by sprite. The main camera is told the output's pixel size at the
// start of every frame, so gameplay code converts screen points with the current size.
//
// UI and tools: add your SceneSystem after this one and draw in its Draw through
// GetRenderer(); everything there is in screen pixels.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/core/Vec.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Camera;
class SpriteRenderer;

class RenderSystem : public SceneSystem {
public:
    explicit RenderSystem(Renderer& renderer) : m_Renderer(&renderer) {}

    void BeginFrame(Scene& scene) override;
    void Draw(Scene& scene) override;
    void EndFrame(Scene& scene) override;

    // Clears and draws the world and the overlay without presenting; the Draw step.
    void DrawScene(Scene& scene);

    static constexpr int MaxCachedPixels = 4096;
    // Sprites of sorting order `maxOrder` and below, over `area` (world units), form the cached
    // layer; the layer stops when cleared.
    void SetCachedLayer(int maxOrder, Rect area);
    void ClearCachedLayer();
    // Draws the layer anew at the next frame (the renderer lost its target textures' pixels).
    void InvalidateCachedLayer();
    bool HasCachedLayer() const { return m_Layer.on; }
    // How often the cached layer has been drawn into its texture.
    int CachedLayerRedraws() const { return m_Layer.redraws; }

    Renderer& GetRenderer() const { return *m_Renderer; }
    DebugDraw& Debug() { return m_Debug; }

    // SDL draw calls of the last finished frame (all of it once presented; the world and
    // overlay alone right after DrawScene).
    int DrawCalls() const { return m_LastDrawCalls; }
    // Sprites drawn in the last frame (after culling).
    int SpritesDrawn() const { return m_LastSprites; }

private:
    // Drawn in the order of (order, sprite, raster width, raster height, instance), packed into
    // two words compared as unsigned numbers (the signed fields offset by 2^31).
    struct Item {
        std::uint64_t major; // order, sprite
        std::uint64_t minor; // raster width and height (16 bits each), instance
        std::uint32_t quad;
    };
    // What drawing needs of a sprite, taken while it is at hand: the sorted walk then reads no
    // renderer again.
    struct Quad {
        const Sprite* sprite;
        SDL_FPoint corners[4]; // where the texture's top-left, top-right, bottom-right, bottom-left land
        float pixelW;
        float pixelH;
        SDL_Color color;
    };

    // Where the world lands in pixels: the eye's point at (halfW, halfH), ppu pixels a unit.
    struct View {
        Vec3 eye;
        float ppu;
        float width;
        float height;
    };
    struct Layer {
        bool on = false;
        int maxOrder = 0;
        Rect area;
        TexturePtr texture;
        // Paints the layer where the renderer blends into pixels of its own (see RedrawLayer).
        std::unique_ptr<Renderer> painter;
        int textureW = 0;
        int textureH = 0;
        float ppu = 0.0f;
        std::uint64_t signature = 0;
        int redraws = 0;
    };

    // Fills the item list with the sprites in view; with `layer`, the cached layer's members go
    // to m_LayerSprites instead, and the result is their signature.
    std::uint64_t Collect(Scene& scene, const View& view, bool layer);
    void AddItem(SpriteRenderer& sr, const View& view);
    void DrawItems(Renderer& r);
    // The layer's texture size at `ppu`; false when it is too big to cache.
    bool LayerPixels(float ppu, int& w, int& h) const;
    // Draws the layer's texture anew when needed and copies it; false when it cannot be cached.
    bool DrawLayer(const Camera& camera, const View& view, std::uint64_t spritesSignature);
    // Draws the layer's sprites into its texture; false when that fails.
    bool RedrawLayer(const Camera& camera, const View& layerView);
    void DrawOverlay(const Camera& camera);

    Renderer* m_Renderer;
    DebugDraw m_Debug;
    std::vector<Item> m_Items;
    std::vector<Quad> m_Quads;
    std::vector<SpriteRenderer*> m_LayerSprites;
    std::vector<Item> m_LayerItems;
    std::vector<Quad> m_LayerQuads;
    Layer m_Layer;
    int m_LastDrawCalls = 0;
    int m_LastSprites = 0;
};

} // namespace engine
