// Drawing a busy frame: 10,000 bullets of the five bullet sprites over the ground of a 40 x 26
// level (a tile and a path arrow in every cell), with the offscreen software renderer at
// 1280 x 720 (the slowest renderer the game runs on).
// RenderFrame/ppu/cached/batched: at 32 (the farthest zoom) or 64 pixels per unit; the ground
// as the game draws it, one cached picture copied each frame (cached:1), or sprite by sprite
// (cached:0, the baseline of the cache); sprites batched by texture (batched:1) or one draw
// call each (batched:0, the baseline of the batching). The "Moving" variant moves every
// bullet each frame, as play does, so world matrices are recomputed too. The "Triangles"
// variant draws turned sprites as SDL's textured triangles instead of blends of pre-rotated
// rasters (the baseline of those).
// Counters: "draw_calls_per_frame" (target: at most 20 batched), "sprites_per_frame" drawn
// sprite by sprite after culling, "blends_per_frame" of them from pre-rotated rasters,
// "allocs_per_frame" once warm (must stay 0), and "ground_redraws" of the cached picture while
// timed (0: the ground does not change).
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelPerfectCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

struct BusyScene {
    static constexpr int Columns = 40;
    static constexpr int Rows = 26;

    BusyScene(int ppu, bool cached, bool batched, bool preRotated)
    {
        renderer = engine::Renderer::Offscreen(1280, 720);
        renderer->SetBatching(batched);
        renderer->SetPreRotated(preRotated);
        system = std::make_unique<engine::RenderSystem>(*renderer);
        if (cached) system->SetCachedLayer(1, {-0.5f, -0.5f, static_cast<float>(Columns), static_cast<float>(Rows)});
        engine::GameObject* eye = scene.CreateGameObject("Camera");
        eye->GetTransform().SetPosition({(Columns - 1) * 0.5f, (Rows - 1) * 0.5f, -10});
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->SetPixelSize(1280, 720);
        eye->AddComponent<engine::PixelPerfectCamera>()->SetAssetsPPU(ppu);
        const engine::Rect view = camera->ViewRect();

        for (int y = 0; y < Rows; ++y) {
            for (int x = 0; x < Columns; ++x) {
                engine::GameObject* tile = scene.CreateGameObject("Ground");
                tile->GetTransform().SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
                auto* sprite = tile->AddComponent<engine::SpriteRenderer>();
                sprite->SetSprite(std::string_view("Sprite/Misc/ground"));
                sprite->SetColor(
                    (x + y * Columns) % 2 != 0 ? engine::Rgba{0.53f, 0.7f, 0.4f, 1} : engine::Rgba{0.62f, 0.78f, 0.47f, 1});
                // And its path arrow, as the map view draws one over every cell.
                engine::GameObject* arrow = scene.CreateGameObject("Arrow");
                arrow->GetTransform().SetPositionAndRotation(
                    {static_cast<float>(x), static_cast<float>(y), 0}, 45.0f * ((x + y) % 8));
                auto* pointer = arrow->AddComponent<engine::SpriteRenderer>();
                pointer->SetSprite(std::string_view("Sprite/Misc/arrow"));
                pointer->SetSortingOrder(1);
                pointer->SetColor({1, 1, 1, 0.85f});
            }
        }
        const char* bullets[5] = {"Sprite/Bullet/bullet", "Sprite/Bullet/bart", "Sprite/Bullet/arrow",
            "Sprite/Bullet/bullet_small", "Sprite/Bullet/cross"};
        engine::Random random(7);
        for (int i = 0; i < 10000; ++i) {
            engine::GameObject* bullet = scene.CreateGameObject("Bullet");
            bullet->GetTransform().SetPositionAndRotation(
                {view.x + random.Range(0.0f, view.width), view.y + random.Range(0.0f, view.height), 0},
                random.Range(-180.0f, 180.0f));
            auto* sprite = bullet->AddComponent<engine::SpriteRenderer>();
            sprite->SetSprite(std::string_view(bullets[i % 5]));
            sprite->SetSize({0.3f, 0.3f});
            sprite->SetSortingOrder(30);
            sprite->SetColor({random.Range(0.5f, 1.0f), random.Range(0.5f, 1.0f), random.Range(0.5f, 1.0f), 1});
            moving.push_back(&bullet->GetTransform());
        }
    }

    engine::Scene scene;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::RenderSystem> system;
    std::vector<engine::Transform*> moving;
};

void Frame(benchmark::State& state, bool move, bool preRotated = true)
{
    BusyScene busy(static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0, preRotated);
    // Warm: textures rasterised, lists grown, the ground cached.
    for (int i = 0; i < 2; ++i) {
        busy.system->DrawScene(busy.scene);
        busy.renderer->Present();
    }
    const int redraws = busy.system->CachedLayerRedraws();
    std::uint64_t allocated = 0;
    float step = 0.01f;
    for (auto _ : state) {
        // Counted around the frame only: the benchmark loop itself allocates now and then.
        bench::AllocationScope allocations;
        if (move) {
            for (engine::Transform* t : busy.moving) t->Translate({step, 0, 0});
            step = -step;
        }
        busy.system->DrawScene(busy.scene);
        busy.renderer->Present();
        allocated += allocations.Count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["draw_calls_per_frame"] = busy.system->DrawCalls();
    state.counters["sprites_per_frame"] = busy.system->SpritesDrawn();
    state.counters["blends_per_frame"] = busy.renderer->Blends();
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / frames;
    state.counters["ground_redraws"] = busy.system->CachedLayerRedraws() - redraws;
}

void RenderFrame(benchmark::State& state) { Frame(state, false); }
void RenderFrameMoving(benchmark::State& state) { Frame(state, true); }
void RenderFrameTriangles(benchmark::State& state) { Frame(state, false, false); }

// 32 pixels per unit is the farthest zoom (the most ground on screen), 64 the usual one. Each
// baseline runs beside what it is the baseline of, so their ratio comes from one run.
BENCHMARK(RenderFrame)
    ->ArgNames({"ppu", "cached", "batched"})
    ->Args({32, 0, 1})
    ->Args({32, 1, 1})
    ->Args({64, 0, 1})
    ->Args({64, 1, 1})
    ->Args({32, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(RenderFrameMoving)
    ->ArgNames({"ppu", "cached", "batched"})
    ->Args({32, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(RenderFrameTriangles)
    ->ArgNames({"ppu", "cached", "batched"})
    ->Args({32, 1, 1})
    ->Args({64, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
