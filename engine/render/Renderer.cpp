/*
 * Gathers textured quads into a batch and hands them to SDL, keeping the order of calls as the
 * order on screen. QueueQuad appends to the shared vertex and index lists and remembers one
 * texture for them; a quad with another texture, or a call that draws or changes state directly,
 * runs Flush first. QueueSprite first offers a turned sprite to BlendTurned, which writes into the
 * offscreen surface itself, and otherwise queues a textured quad. A frame ends with Present, which
 * flushes, then lets both caches trim, then finishes the output.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Clamps before scaling, so values outside 0..1 saturate instead of wrapping in eight bits. Halves
// round up: 0.5 gives 127.5 and so 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
} // namespace

SDL_Color Renderer::ToColor(Rgba color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

// Takes ownership of `renderer`, which the destructor destroys. A null `target` is what marks a
// window renderer in the rest of the class.
Renderer::Renderer(SDL_Renderer* renderer, SurfacePtr target, bool accelerated)
    : m_Renderer(renderer), m_Target(std::move(target)), m_Accelerated(accelerated),
      m_Textures(std::make_unique<TextureCache>(renderer))
{
    // SDL starts with blending off for rectangles and lines; without this their alpha would be
    // ignored.
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // Direct blending writes R, G, B, A bytes straight into the surface, so it needs that exact
    // format as well as a software renderer drawing there. If the query fails, the flag stays
    // false and turned sprites go through SDL.
    m_OwnsPixels = m_Target && m_Target->format->format == SDL_PIXELFORMAT_RGBA32 &&
        SDL_GetRendererInfo(m_Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer()
{
    // Textures belong to the SDL renderer: they go first.
    m_Textures.reset();
    // m_Target is a member, so it is freed after this body: the surface outlives the SDL renderer
    // that draws into it.
    SDL_DestroyRenderer(m_Renderer);
}

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, bool vsync)
{
    if (window == nullptr) {
        Log::Error("No window to render into.");
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* native = SDL_CreateRenderer(window, -1, flags);
    // A first guess from which attempt succeeded; the flags reported by the created renderer
    // replace it below, and it stands if that query fails.
    bool accelerated = native != nullptr;
    if (native == nullptr) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software.");
        native = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (native == nullptr) {
        Log::Error(std::string("Could not create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(native, &info) == 0) accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    return std::unique_ptr<Renderer>(new Renderer(native, nullptr, accelerated));
}

std::unique_ptr<Renderer> Renderer::Offscreen(int width, int height)
{
    if (width < 1 || height < 1) {
        Log::Error("Offscreen size " + std::to_string(width) + "x" + std::to_string(height) + " is invalid.");
        return nullptr;
    }
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!target) {
        Log::Error(std::string("Could not create an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* native = SDL_CreateSoftwareRenderer(target.get());
    if (native == nullptr) {
        Log::Error(std::string("Could not create the software renderer: ") + SDL_GetError());
        return nullptr;
    }
    // Moving the pointer leaves the surface at the same address, so the SDL renderer's reference
    // to it stays good.
    return std::unique_ptr<Renderer>(new Renderer(native, std::move(target), false));
}

int Renderer::Width() const
{
    if (m_Target) return m_Target->w;
    // The zeros remain the answer if SDL cannot report a size.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_Renderer, &w, &h);
    return w;
}

int Renderer::Height() const
{
    if (m_Target) return m_Target->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_Renderer, &w, &h);
    return h;
}

void Renderer::Clear(Rgba color)
{
    // Quads queued before the clear are drawn now and then covered; left in the batch, they would
    // appear on top of the cleared picture.
    Flush();
    SDL_Color c = ToColor(color);
    SDL_SetRenderDrawColor(m_Renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_Renderer);
}

// Sends the batch as one SDL call and leaves it empty. An empty batch makes no call and adds
// nothing to the draw count, so callers may flush freely.
void Renderer::Flush()
{
    if (m_Indices.empty()) return;
    SDL_RenderGeometry(m_Renderer, m_BatchTexture, m_Vertices.data(), static_cast<int>(m_Vertices.size()), m_Indices.data(),
        static_cast<int>(m_Indices.size()));
    ++m_DrawCalls;
    // Clearing keeps the vectors' capacity, so later batches of a similar size need no new memory.
    m_Vertices.clear();
    m_Indices.clear();
    m_BatchTexture = nullptr;
}

void Renderer::Present()
{
    // Must come before the trims: the batch holds a bare texture pointer, which has to be used
    // before the texture cache may let anything go.
    Flush();
    m_Textures->Trim();
    m_Rotated.Trim();
    // An offscreen renderer has nothing to show, but SDL keeps a command queue of its own;
    // flushing it brings the surface's pixels up to date.
    if (m_Target)
        SDL_RenderFlush(m_Renderer);
    else
        SDL_RenderPresent(m_Renderer);
}

void Renderer::DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount)
{
    // The caller's arrays are drawn at once and never join the batch, so they need not outlive the
    // call. The flush happens even when there turn out to be no vertices.
    Flush();
    if (vertexCount <= 0) return;
    SDL_RenderGeometry(m_Renderer, texture, vertices, vertexCount, indices, indexCount);
    ++m_DrawCalls;
}

// Keeps only the texture pointer, so the texture must stay alive until the next Flush. With
// batching off that flush happens before returning.
void Renderer::QueueQuad(SDL_Texture* texture, const SDL_Vertex (&quad)[4])
{
    // The index check matters because null is also a valid texture, meaning plain colour, and is
    // what Flush leaves behind.
    if (texture != m_BatchTexture && !m_Indices.empty()) Flush();
    m_BatchTexture = texture;
    const int base = static_cast<int>(m_Vertices.size());
    m_Vertices.insert(m_Vertices.end(), std::begin(quad), std::end(quad));
    // Two triangles sharing the diagonal from the first corner to the third. Indices count from
    // the start of the batch: the second quad has base 4 and adds 4, 5, 6 and 4, 6, 7.
    const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    m_Indices.insert(m_Indices.end(), std::begin(idx), std::end(idx));
    if (!m_Batching) Flush();
}

bool Renderer::QueueSprite(const Sprite& sprite, float pixelW, float pixelH, const SDL_FPoint (&corners)[4], SDL_Color tint)
{
    // True means the sprite is already in the surface, so nothing may be queued for it.
    if (BlendTurned(sprite, corners, tint)) return true;
    SDL_Texture* texture = Texture(sprite, pixelW, pixelH);
    if (texture == nullptr) return false;
    const SDL_Vertex quad[4] = {
        {corners[0], tint, {0, 0}}, {corners[1], tint, {1, 0}}, {corners[2], tint, {1, 1}}, {corners[3], tint, {0, 1}}};
    QueueQuad(texture, quad);
    return true;
}

// False leaves both the batch and the surface untouched, so the caller can fall back to triangles
// without undoing anything.
bool Renderer::BlendTurned(const Sprite& sprite, const SDL_FPoint (&corners)[4], SDL_Color tint)
{
    if (!m_OwnsPixels || !m_PreRotated) return false;
    // The two edges leaving the top-left corner describe the whole shape; the opposite corner
    // serves only to find the centre.
    const SDL_FPoint across{corners[1].x - corners[0].x, corners[1].y - corners[0].y};
    const SDL_FPoint down{corners[3].x - corners[0].x, corners[3].y - corners[0].y};
    // Upright sprites: SDL copies those as rectangles already, exactly.
    constexpr float kUpright = 1e-3f;
    if (std::fabs(across.y) < kUpright && across.x > 0.0f && std::fabs(down.x) < kUpright && down.y > 0.0f) return false;
    // Into a target texture the pixels are SDL's own.
    if (SDL_GetRenderTarget(m_Renderer) != nullptr) return false;
    // Asked for before flushing, so a refused sprite does not split the current batch.
    const RotatedSpriteCache::Raster* raster = m_Rotated.Get(sprite, across, down);
    if (raster == nullptr) return false;
    // What is queued lands first, so the order of calls stays the order on screen.
    Flush();
    // Flush only hands quads to SDL, which may still hold them in its queue. They must reach the
    // surface before the blend writes to the same memory.
    SDL_RenderFlush(m_Renderer);
    SDL_Rect clip{0, 0, m_Target->w, m_Target->h};
    if (SDL_RenderIsClipEnabled(m_Renderer)) SDL_RenderGetClipRect(m_Renderer, &clip);
    const float cx = (corners[0].x + corners[2].x) * 0.5f;
    const float cy = (corners[0].y + corners[2].y) * 0.5f;
    // Adding a half and taking the floor rounds to the nearest pixel for negative positions too,
    // where a bare cast would round toward zero. A centre at 100.3 with a raster 42 wide gives
    // floor(79.8) = 79.
    const int x = static_cast<int>(std::floor(cx - static_cast<float>(raster->width) * 0.5f + 0.5f));
    const int y = static_cast<int>(std::floor(cy - static_cast<float>(raster->height) * 0.5f + 0.5f));
    RotatedSpriteCache::Blend(*m_Target, clip, *raster, x, y, tint);
    ++m_Blends;
    return true;
}

TexturePtr Renderer::CreateTarget(int width, int height)
{
    TexturePtr texture(SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!texture) {
        Log::Error(
            "Could not create a " + std::to_string(width) + "x" + std::to_string(height) + " target texture: " + SDL_GetError());
        return nullptr;
    }
    // Makes the finished texture blend by its alpha when drawn. SDL leaves the contents of a new
    // texture undefined, so clear it after SetTarget before relying on its pixels.
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

bool Renderer::SetTarget(SDL_Texture* texture)
{
    // Queued quads belong to the old target; sent after the switch, they would land in the new
    // one.
    Flush();
    if (SDL_SetRenderTarget(m_Renderer, texture) == 0) return true;
    Log::Error(std::string("Could not change the render target: ") + SDL_GetError());
    return false;
}

void Renderer::DrawTexture(SDL_Texture* texture, const ScreenRect& dst, Rgba tint, const ScreenRect* uv)
{
    const ScreenRect src = uv != nullptr ? *uv : ScreenRect{0, 0, 1, 1};
    const SDL_Color c = ToColor(tint);
    const float x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.width, y1 = dst.y + dst.height;
    // `uv` holds a corner and a size, not two corners: {0.5, 0, 0.5, 1} runs from u 0.5 to 1, the
    // right half of the texture.
    const float u0 = src.x, v0 = src.y, u1 = src.x + src.width, v1 = src.y + src.height;
    const SDL_Vertex quad[4] = {
        {{x0, y0}, c, {u0, v0}}, {{x1, y0}, c, {u1, v0}}, {{x1, y1}, c, {u1, v1}}, {{x0, y1}, c, {u0, v1}}};
    QueueQuad(texture, quad);
}

// Turns the corners itself and queues triangles on any renderer; it does not go through
// BlendTurned as QueueSprite does.
bool Renderer::DrawSprite(const Sprite& sprite, const ScreenRect& dst, Rgba tint, float degrees, bool flipX, bool flipY)
{
    // A negative width or height swaps the corners and so mirrors the picture; the size asked of
    // the texture cache must still be positive.
    SDL_Texture* texture = Texture(sprite, std::fabs(dst.width), std::fabs(dst.height));
    if (texture == nullptr) return false;
    const float cx = dst.x + dst.width * 0.5f;
    const float cy = dst.y + dst.height * 0.5f;
    const float hw = dst.width * 0.5f;
    const float hh = dst.height * 0.5f;
    const float rad = degrees * 0.017453292f;
    // At 90 degrees the cosine is 0 and the sine 1, so a top-right corner at offset (10, -5) moves
    // to (-5, -10), up and to the left.
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    // Counter-clockwise on screen with y downward.
    auto at = [&](float ox, float oy) { return SDL_FPoint{cx + ox * c + oy * s, cy - ox * s + oy * c}; };
    // Flipping swaps texture coordinates and leaves the corners alone, so it does not change the
    // direction of rotation.
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const SDL_Color col = ToColor(tint);
    const SDL_Vertex quad[4] = {
        {at(-hw, -hh), col, {u0, v0}}, {at(hw, -hh), col, {u1, v0}}, {at(hw, hh), col, {u1, v1}}, {at(-hw, hh), col, {u0, v1}}};
    QueueQuad(texture, quad);
    return true;
}

void Renderer::FillRect(const ScreenRect& rect, Rgba color)
{
    // Rectangles bypass the batch, so quads queued earlier must be drawn first or they would cover
    // this one.
    Flush();
    const SDL_Color c = ToColor(color);
    SDL_SetRenderDrawColor(m_Renderer, c.r, c.g, c.b, c.a);
    const SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(m_Renderer, &r);
    ++m_DrawCalls;
}

void Renderer::DrawRect(const ScreenRect& rect, Rgba color)
{
    Flush();
    const SDL_Color c = ToColor(color);
    SDL_SetRenderDrawColor(m_Renderer, c.r, c.g, c.b, c.a);
    const SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderDrawRectF(m_Renderer, &r);
    ++m_DrawCalls;
}

void Renderer::DrawLine(Vec2 from, Vec2 to, Rgba color)
{
    Flush();
    const SDL_Color c = ToColor(color);
    SDL_SetRenderDrawColor(m_Renderer, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLineF(m_Renderer, from.x, from.y, to.x, to.y);
    ++m_DrawCalls;
}

void Renderer::SetClipRect(const ScreenRect* rect)
{
    // SDL applies the clip in force when geometry is submitted, so what is queued has to go out
    // under the old one.
    Flush();
    if (rect == nullptr) {
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        return;
    }
    const SDL_Rect r{static_cast<int>(std::floor(rect->x)), static_cast<int>(std::floor(rect->y)),
        static_cast<int>(std::ceil(rect->width)), static_cast<int>(std::ceil(rect->height))};
    SDL_RenderSetClipRect(m_Renderer, &r);
}

SurfacePtr Renderer::ReadPixels()
{
    Flush();
    const int w = Width();
    const int h = Height();
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) {
        Log::Error(std::string("Could not read the frame: ") + SDL_GetError());
        return nullptr;
    }
    // Rows may be padded, so SDL is given the surface's pitch rather than four times the width. On
    // failure `out` frees the surface.
    if (SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        Log::Error(std::string("Could not read the frame: ") + SDL_GetError());
        return nullptr;
    }
    return out;
}

bool Renderer::SavePng(const std::string& path)
{
    SurfacePtr frame = ReadPixels();
    // A failed read has already logged its error, and the null frame stops the save here.
    return frame && Surface::SavePng(*frame, path);
}

} // namespace engine
