/*
 * Turns the scene's active sprites into a sorted list of screen-space quads and queues them on the
 * renderer. In DrawScene, Collect fills the list and sets the cached layer's sprites aside with a
 * signature, DrawLayer repaints the layer's texture if that signature changed and copies it, and
 * DrawItems sorts and queues the rest before the debug lines. A layer that cannot be cached has
 * its sprites added to the ordinary list. Items refer to quads by index, so m_Items and m_Quads
 * must be cleared, filled and swapped together.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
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
    // Read after Present, so the count takes in what later systems drew after DrawScene stored its
    // own figure.
    m_LastDrawCalls = m_Renderer->DrawCalls();
}

void RenderSystem::DrawScene(Scene& scene)
{
    Renderer& r = *m_Renderer;
    r.ResetStats();
    Camera* camera = Camera::Main(scene);
    if (camera == nullptr) {
        r.Clear(Rgba::Black());
        // Dropped even with no camera, or the lines would pile up until one appears.
        m_Debug.Clear();
        m_LastSprites = 0;
        r.Flush();
        m_LastDrawCalls = r.DrawCalls();
        return;
    }
    // Repeated because the main camera or the output may have changed since BeginFrame, and the
    // view below is built from these sizes.
    camera->SetPixelSize(r.Width(), r.Height());
    r.Clear(camera->BackgroundColor);

    const View view{camera->GetTransform().Position(), camera->PixelsPerUnit(), static_cast<float>(camera->PixelWidth()),
        static_cast<float>(camera->PixelHeight())};
    int layerW = 0, layerH = 0;
    const bool layer = m_Layer.on && LayerPixels(view.ppu, layerW, layerH);
    const std::uint64_t signature = Collect(scene, view, layer);
    // The layer is copied before DrawItems runs, so it lies beneath the sprites of higher order.
    // When it fails, its sprites join the list ahead of the sort and still come out in their right
    // place.
    if (!(layer && DrawLayer(*camera, view, signature))) {
        for (SpriteRenderer* sr : m_LayerSprites) AddItem(*sr, view);
        m_LayerSprites.clear();
    }
    DrawItems(r);

    if (m_Debug.Enabled()) DrawOverlay(*camera);
    m_Debug.Clear();
    r.Flush();
    m_LastDrawCalls = r.DrawCalls();
}

void RenderSystem::SetCachedLayer(int maxOrder, Rect area)
{
    // Asking for the same layer again, even every frame, keeps the texture and its signature.
    if (m_Layer.on && m_Layer.maxOrder == maxOrder && m_Layer.area.x == area.x && m_Layer.area.y == area.y &&
        m_Layer.area.width == area.width && m_Layer.area.height == area.height)
        return;
    ClearCachedLayer();
    m_Layer.on = true;
    m_Layer.maxOrder = maxOrder;
    m_Layer.area = area;
}

// Zero marks the picture as stale: the next DrawLayer repaints but keeps the texture.
void RenderSystem::InvalidateCachedLayer() { m_Layer.signature = 0; }

void RenderSystem::ClearCachedLayer()
{
    // The counter is carried over, so CachedLayerRedraws keeps counting across layers.
    const int redraws = m_Layer.redraws;
    m_Layer = Layer{};
    m_Layer.redraws = redraws;
}

namespace {

// FNV-1a, a 32-bit word at a time, over what a layer sprite looks like and where it is.
template <class T>
void Mix(std::uint64_t& hash, const T& value)
{
    // The raw bytes are hashed, so T must have no padding: stray bytes would alter the signature
    // of an unchanged sprite.
    static_assert(sizeof(T) % 4 == 0);
    std::uint32_t words[sizeof(T) / 4];
    std::memcpy(words, &value, sizeof(T));
    for (std::uint32_t w : words) hash = (hash ^ w) * 1099511628211ull;
}

} // namespace

bool RenderSystem::LayerPixels(float ppu, int& w, int& h) const
{
    // Rounded up so a partial pixel still gets a column: 10.3 units at 64 pixels a unit are 659.2,
    // hence 660.
    w = static_cast<int>(std::ceil(m_Layer.area.width * ppu));
    h = static_cast<int>(std::ceil(m_Layer.area.height * ppu));
    return w >= 1 && h >= 1 && w <= MaxCachedPixels && h <= MaxCachedPixels;
}

bool RenderSystem::DrawLayer(const Camera& camera, const View& view, std::uint64_t spritesSignature)
{
    int w = 0, h = 0;
    // The result needs no check, as DrawScene comes here only after LayerPixels accepted the same
    // ppu.
    LayerPixels(view.ppu, w, h);
    std::uint64_t signature = spritesSignature;
    Mix(signature, view.ppu);
    Mix(signature, camera.BackgroundColor);

    Renderer& r = *m_Renderer;
    if (!m_Layer.texture || m_Layer.textureW != w || m_Layer.textureH != h) {
        m_Layer.texture = r.CreateTarget(w, h);
        m_Layer.textureW = w;
        m_Layer.textureH = h;
        // A new texture holds no picture yet, so it must be painted even if no sprite changed.
        m_Layer.signature = 0;
        if (!m_Layer.texture) {
            m_Layer.on = false; // no target textures here: the layer is drawn sprite by sprite
            return false;
        }
    }
    if (signature != m_Layer.signature) {
        const Rect& a = m_Layer.area;
        // With the eye at the area's centre, the area's edges land within half a pixel of the
        // texture's.
        const View layerView{
            {a.x + a.width * 0.5f, a.y + a.height * 0.5f, 0.0f}, view.ppu, static_cast<float>(w), static_cast<float>(h)};
        // The frame's items wait aside while the layer's are drawn.
        std::swap(m_Items, m_LayerItems);
        std::swap(m_Quads, m_LayerQuads);
        const bool drawn = RedrawLayer(camera, layerView);
        // Swapped back before the result is examined, so a failed redraw leaves the frame's own
        // items intact.
        std::swap(m_Items, m_LayerItems);
        std::swap(m_Quads, m_LayerQuads);
        // ClearCachedLayer leaves m_LayerSprites alone, so DrawScene can still draw them this
        // frame.
        if (!drawn) {
            ClearCachedLayer(); // the layer is drawn sprite by sprite from now on
            return false;
        }
        m_Layer.signature = signature;
        ++m_Layer.redraws;
        // Over an opaque background the layer is opaque: copied, not blended.
        SDL_SetTextureBlendMode(
            m_Layer.texture.get(), camera.BackgroundColor.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    const Rect& a = m_Layer.area;
    // Screen y runs downward, so the top comes from the area's upper edge: with the eye at y 0, 64
    // ppu, a 720-pixel view and an upper edge at 10, it is 360 - 640 = -280.
    const ScreenRect dst{(a.x - view.eye.x) * view.ppu + view.width * 0.5f,
        view.height * 0.5f - (a.y + a.height - view.eye.y) * view.ppu, static_cast<float>(w), static_cast<float>(h)};
    r.DrawTexture(m_Layer.texture.get(), dst, Rgba::White());
    return true;
}

bool RenderSystem::RedrawLayer(const Camera& camera, const View& layerView)
{
    Renderer& r = *m_Renderer;
    const int w = m_Layer.textureW;
    const int h = m_Layer.textureH;
    m_Items.clear();
    m_Quads.clear();
    for (SpriteRenderer* sr : m_LayerSprites) AddItem(*sr, layerView);
    if (!r.OwnsPixels()) {
        if (!r.SetTarget(m_Layer.texture.get())) return false;
        r.Clear(camera.BackgroundColor);
        DrawItems(r);
        // The frame's items are drawn next, so failing to leave the texture counts as a failed
        // redraw.
        return r.SetTarget(nullptr);
    }
    // Turned sprites are blended into pixels of ours, which a target texture's are not: the
    // layer is painted offscreen, as the frame is, and its pixels handed to the texture.
    if (!m_Layer.painter || m_Layer.painter->Width() != w || m_Layer.painter->Height() != h) {
        m_Layer.painter = Renderer::Offscreen(w, h);
        if (!m_Layer.painter) return false;
    }
    Renderer& painter = *m_Layer.painter;
    // Copied at each redraw, since the main renderer's settings may have changed after the painter
    // was made.
    painter.SetBatching(r.Batching());
    painter.SetPreRotated(r.PreRotated());
    painter.Clear(camera.BackgroundColor);
    DrawItems(painter);
    // Must come before the surface is read, as queued sprites may not have reached it yet.
    painter.Present();
    const SDL_Surface* pixels = painter.Target();
    if (SDL_UpdateTexture(m_Layer.texture.get(), nullptr, pixels->pixels, pixels->pitch) == 0) return true;
    Log::Error(std::string("Could not fill the cached layer: ") + SDL_GetError());
    return false;
}

void RenderSystem::DrawItems(Renderer& r)
{
    // The instance id in the low bits of minor separates otherwise equal items, so their order
    // holds from frame to frame although std::sort is not stable.
    std::sort(m_Items.begin(), m_Items.end(),
        [](const Item& a, const Item& b) { return a.major != b.major ? a.major < b.major : a.minor < b.minor; });

    int drawn = 0;
    for (const Item& item : m_Items) {
        const Quad& q = m_Quads[item.quad];
        if (!r.QueueSprite(*q.sprite, q.pixelW, q.pixelH, q.corners, q.color)) continue;
        ++drawn;
    }
    // A layer redraw sets this too, but the frame's own call comes later and overwrites it, so
    // sprites in the cached layer are not counted.
    m_LastSprites = drawn;
}

std::uint64_t RenderSystem::Collect(Scene& scene, const View& view, bool layer)
{
    m_Items.clear();
    m_Quads.clear();
    m_LayerSprites.clear();
    // The hash depends on sequence, so layer sprites listed in another order also cause a repaint.
    std::uint64_t signature = 14695981039346656037ull;
    for (SpriteRenderer* sr : SpriteRenderer::ActiveRenderers()) {
        if (&sr->GetScene() != &scene || !sr->GetSprite()) continue;
        if (!layer || sr->SortingOrder() > m_Layer.maxOrder) {
            AddItem(*sr, view);
            continue;
        }
        // There is no view test here: a member out of sight still counts, or panning would change
        // the signature.
        m_LayerSprites.push_back(sr);
        Mix(signature, sr->GetInstanceID());
        Mix(signature, sr->GetSprite()->Id());
        Mix(signature, sr->Color());
        Mix(signature, sr->Size());
        Mix(signature, sr->SortingOrder());
        // Mix takes whole 32-bit words, so both flags share an int: 1 for x, 2 for y, 3 for both.
        Mix(signature, static_cast<int>(sr->FlipX()) | (static_cast<int>(sr->FlipY()) << 1));
        Mix(signature, sr->GetTransform().WorldMatrix());
    }
    return signature;
}

void RenderSystem::AddItem(SpriteRenderer& sr, const View& view)
{
    const Vec3 eye = view.eye;
    const float ppu = view.ppu;
    const float halfW = view.width * 0.5f;
    const float halfH = view.height * 0.5f;
    const Affine2& m = sr.GetTransform().WorldMatrix();
    const Vec2 size = sr.Size();
    const float hw = size.x * 0.5f;
    const float hh = size.y * 0.5f;
    const Vec2 local[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
    Quad q{};
    q.sprite = sr.GetSprite().get();
    q.color = Renderer::ToColor(sr.Color());
    // A flip swaps the corners the texture's edges are pinned to.
    const int flip = (sr.FlipX() ? 1 : 0) ^ (sr.FlipY() ? 3 : 0);
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        const Vec3 w = m.Apply(Vec3(local[i]));
        const float sx = (w.x - eye.x) * ppu + halfW;
        const float sy = halfH - (w.y - eye.y) * ppu;
        // With corners numbered from top-left clockwise, i ^ 1 swaps left and right, i ^ 3 swaps
        // top and bottom, and both flips together give i ^ 2, the opposite corner.
        q.corners[(i ^ flip) & 3] = {sx, sy};
        minX = std::min(minX, sx);
        maxX = std::max(maxX, sx);
        minY = std::min(minY, sy);
        maxY = std::max(maxY, sy);
    }
    // Tests the upright box around the corners, so a turned sprite just off a corner of the view
    // may still pass. Nothing has been stored yet, so leaving here needs no undoing.
    if (maxX < 0.0f || maxY < 0.0f || minX > view.width || minY > view.height) return;
    // The root is the transform's stretch along local x, which rotation does not change: a = 0.6
    // and b = 0.8 give 1, so 2 units at 64 ppu measure 128 pixels.
    q.pixelW = std::fabs(size.x) * ppu * std::sqrt(m.a * m.a + m.b * m.b);
    q.pixelH = std::fabs(size.y) * ppu * std::sqrt(m.c * m.c + m.d * m.d);
    const bool scalable = sr.GetSprite()->IsScalable();
    // Flipping the top bit makes unsigned comparison follow signed order: -1 becomes 0x7FFFFFFF,
    // just below 0 at 0x80000000.
    auto biased = [](std::int32_t v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) ^ 0x80000000u); };
    // Sprites that are not scalable get 0, so their size on screen has no say in the order.
    const std::uint64_t rasterW = scalable ? static_cast<std::uint64_t>(TextureCache::RasterSize(q.pixelW)) : 0;
    const std::uint64_t rasterH = scalable ? static_cast<std::uint64_t>(TextureCache::RasterSize(q.pixelH)) : 0;
    // The parts are ORed together, so each must fit its field or it would disturb its neighbour.
    // The quad index is the size before the push below, which is the slot that quad takes.
    m_Items.push_back({(biased(sr.SortingOrder()) << 32) | sr.GetSprite()->Id(),
        (rasterW << 48) | (rasterH << 32) | biased(sr.GetInstanceID()), static_cast<std::uint32_t>(m_Quads.size())});
    m_Quads.push_back(q);
}

void RenderSystem::DrawOverlay(const Camera& camera)
{
    // WorldToScreenPoint uses the same eye, scale and centre as the sprites' view, so lines fall
    // on the world positions they describe; depth is dropped.
    for (const DebugDraw::Line& line : m_Debug.Lines()) {
        const Vec3 a = camera.WorldToScreenPoint(line.from);
        const Vec3 b = camera.WorldToScreenPoint(line.to);
        m_Renderer->DrawLine({a.x, a.y}, {b.x, b.y}, line.color);
    }
}

} // namespace engine
