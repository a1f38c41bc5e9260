#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void RenderSystem::BeginFrame(Scene& scene)
{
    if (Camera* camera = Camera::Main(scene)) camera->SetPixelSize(m_Renderer->Width(), m_Renderer->Height());
}

void RenderSystem::Draw(Scene& scene) { DrawScene(scene); }

void RenderSystem::EndFrame(Scene&)
{
    m_Renderer->Present();
    m_LastDrawCalls = m_Renderer->DrawCalls();
}

void RenderSystem::DrawScene(Scene& scene)
{
    Renderer& r = *m_Renderer;
    r.ResetStats();
    Camera* camera = Camera::Main(scene);
    if (camera == nullptr) {
        r.Clear(Rgba::Black());
        m_Debug.Clear();
        m_LastSprites = 0;
        r.Flush();
        m_LastDrawCalls = r.DrawCalls();
        return;
    }
    camera->SetPixelSize(r.Width(), r.Height());
    r.Clear(camera->BackgroundColor);

    Collect(scene, *camera);
    std::sort(m_Items.begin(), m_Items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.sprite != b.sprite) return a.sprite < b.sprite;
        if (a.rasterW != b.rasterW) return a.rasterW < b.rasterW;
        if (a.rasterH != b.rasterH) return a.rasterH < b.rasterH;
        return a.instance < b.instance;
    });

    int drawn = 0;
    for (const Item& item : m_Items) {
        const Quad& q = m_Quads[item.quad];
        const SpriteRenderer& sr = *q.renderer;
        SDL_Texture* texture = r.Texture(*sr.GetSprite(), q.pixelW, q.pixelH);
        if (texture == nullptr) continue;
        const SDL_Color c = Renderer::ToColor(sr.Color());
        // A flip swaps the corners the texture's edges are pinned to.
        const int fx = sr.FlipX() ? 1 : 0;
        const int fy = sr.FlipY() ? 3 : 0;
        auto corner = [&](int i) { return q.corners[((i ^ fx) ^ fy) & 3]; };
        const SDL_Vertex quad[4] = {{corner(0), c, {0, 0}}, {corner(1), c, {1, 0}}, {corner(2), c, {1, 1}},
                                    {corner(3), c, {0, 1}}};
        r.QueueQuad(texture, quad);
        ++drawn;
    }
    m_LastSprites = drawn;

    if (m_Debug.Enabled()) DrawOverlay(*camera);
    m_Debug.Clear();
    r.Flush();
    m_LastDrawCalls = r.DrawCalls();
}

void RenderSystem::Collect(Scene& scene, const Camera& camera)
{
    m_Items.clear();
    m_Quads.clear();
    const Vec3 eye = camera.GetTransform().Position();
    const float ppu = camera.PixelsPerUnit();
    const float halfW = static_cast<float>(camera.PixelWidth()) * 0.5f;
    const float halfH = static_cast<float>(camera.PixelHeight()) * 0.5f;
    const float width = static_cast<float>(camera.PixelWidth());
    const float height = static_cast<float>(camera.PixelHeight());

    for (SpriteRenderer* sr : SpriteRenderer::ActiveRenderers()) {
        if (&sr->GetScene() != &scene || !sr->GetSprite()) continue;
        const Affine2& m = sr->GetTransform().WorldMatrix();
        const Vec2 size = sr->Size();
        const float hw = size.x * 0.5f;
        const float hh = size.y * 0.5f;
        const Vec2 local[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
        Quad q{};
        q.renderer = sr;
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (int i = 0; i < 4; ++i) {
            const Vec3 w = m.Apply(Vec3(local[i]));
            const float sx = (w.x - eye.x) * ppu + halfW;
            const float sy = halfH - (w.y - eye.y) * ppu;
            q.corners[i] = {sx, sy};
            minX = std::min(minX, sx);
            maxX = std::max(maxX, sx);
            minY = std::min(minY, sy);
            maxY = std::max(maxY, sy);
        }
        if (maxX < 0.0f || maxY < 0.0f || minX > width || minY > height) continue;
        q.pixelW = std::fabs(size.x) * ppu * std::sqrt(m.a * m.a + m.b * m.b);
        q.pixelH = std::fabs(size.y) * ppu * std::sqrt(m.c * m.c + m.d * m.d);
        const bool scalable = sr->GetSprite()->IsScalable();
        m_Items.push_back({sr->SortingOrder(), sr->GetSprite()->Id(), scalable ? TextureCache::RasterSize(q.pixelW) : 0,
                           scalable ? TextureCache::RasterSize(q.pixelH) : 0, sr->GetInstanceID(),
                           static_cast<std::uint32_t>(m_Quads.size())});
        m_Quads.push_back(q);
    }
}

void RenderSystem::DrawOverlay(const Camera& camera)
{
    for (const DebugDraw::Line& line : m_Debug.Lines()) {
        const Vec3 a = camera.WorldToScreenPoint(line.from);
        const Vec3 b = camera.WorldToScreenPoint(line.to);
        m_Renderer->DrawLine({a.x, a.y}, {b.x, b.y}, line.color);
    }
}

} // namespace engine
