// Draws the scene's world through a Renderer once per frame:
//
//   Draw      clear to the main camera's background, draw every active SpriteRenderer of
//             the scene sorted by sorting order, then sprite, then creation order, in
//             batches of one SDL_RenderGeometry call per run of quads sharing a texture;
//             then the debug overlay (DebugDraw) when it is on.
//   EndFrame  present (after every other system's Draw, so UI drawn in a later system's
//             Draw lands on top of the world).
//
// Sprites wholly outside the view are skipped. The collected list is kept between frames, so
// a warm frame allocates nothing. The main camera is told the output's pixel size at the
// start of every frame, so gameplay code converts screen points with the current size.
//
// UI and tools: add your SceneSystem after this one and draw in its Draw through
// GetRenderer(); everything there is in screen pixels.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/render/DebugDraw.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Camera;
class Renderer;
class SpriteRenderer;

class RenderSystem : public SceneSystem {
public:
    explicit RenderSystem(Renderer& renderer) : m_Renderer(&renderer) {}

    void BeginFrame(Scene& scene) override;
    void Draw(Scene& scene) override;
    void EndFrame(Scene& scene) override;

    // Clears and draws the world and the overlay without presenting; the Draw step.
    void DrawScene(Scene& scene);

    Renderer& GetRenderer() const { return *m_Renderer; }
    DebugDraw& Debug() { return m_Debug; }

    // SDL draw calls of the last finished frame (all of it once presented; the world and
    // overlay alone right after DrawScene).
    int DrawCalls() const { return m_LastDrawCalls; }
    // Sprites drawn in the last frame (after culling).
    int SpritesDrawn() const { return m_LastSprites; }

private:
    struct Item {
        int order;
        std::uint32_t sprite;
        int rasterW;
        int rasterH;
        std::int32_t instance;
        std::uint32_t quad;
    };
    struct Quad {
        SpriteRenderer* renderer;
        SDL_FPoint corners[4]; // top-left, top-right, bottom-right, bottom-left
        float pixelW;
        float pixelH;
    };

    void Collect(Scene& scene, const Camera& camera);
    void DrawOverlay(const Camera& camera);

    Renderer* m_Renderer;
    DebugDraw m_Debug;
    std::vector<Item> m_Items;
    std::vector<Quad> m_Quads;
    int m_LastDrawCalls = 0;
    int m_LastSprites = 0;
};

} // namespace engine
