// The drawing surface of the game: an SDL_Renderer for a window (accelerated when the driver
// offers it, software otherwise) or an offscreen software renderer over an RGBA surface, so a
// headless run renders frames and saves them as PNG.
//
// Every method below works in screen pixels, x to the right and y downward, (0, 0) the top-left
// corner of the output. The world is drawn by RenderSystem; UI and tools draw through the same
// plain methods after it. Quads that share a texture and follow each other are gathered into
// one SDL_RenderGeometry call; any other kind of drawing (rects, lines, a clip change) flushes
// the batch first, so the order of calls is the order on screen.
//
// On the offscreen software renderer, whose pixels are ours, QueueSprite draws a turned sprite
// at once as an upright blend of a pre-rotated raster (RotatedSpriteCache), flushing what is
// queued first; an upright one, and any sprite on another renderer, is queued as before.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/Vec.h"
#include "engine/render/RotatedSpriteCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Surface.h"
#include "engine/render/TextureCache.h"

namespace engine {

// A rectangle in screen pixels: (x, y) its top-left corner.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

class Renderer {
public:
    // Null (error logged) when SDL can make no renderer for the window.
    static std::unique_ptr<Renderer> ForWindow(SDL_Window* window, bool vsync = true);
    // Null (error logged) for a size below 1 or when SDL fails.
    static std::unique_ptr<Renderer> Offscreen(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* Native() const { return m_Renderer; }
    bool IsOffscreen() const { return m_Target != nullptr; }
    bool IsAccelerated() const { return m_Accelerated; }
    // A software renderer drawing into a surface of ours (offscreen), which turned sprites are
    // blended into directly.
    bool OwnsPixels() const { return m_OwnsPixels; }
    // Output size in pixels (the drawable size of a high-DPI window).
    int Width() const;
    int Height() const;
    // The offscreen target; null for a window renderer.
    SDL_Surface* Target() const { return m_Target.get(); }

    void Clear(Rgba color);
    // Flushes everything queued; a window renderer then shows the frame.
    void Present();
    void Flush();

    // --- Screen-space drawing ---------------------------------------------------------------
    // Triangles with per-vertex colour (the tint) and texture coordinates; null texture for
    // plain colour.
    void DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    // A quad with corners top-left, top-right, bottom-right, bottom-left; batched by texture.
    void QueueQuad(SDL_Texture* texture, const SDL_Vertex (&quad)[4]);
    // A sprite rasterised for pixelW x pixelH stretched over `corners`, where its texture's
    // top-left, top-right, bottom-right and bottom-left land, tinted. False when the sprite has
    // no texture.
    bool QueueSprite(const Sprite& sprite, float pixelW, float pixelH, const SDL_FPoint (&corners)[4], SDL_Color tint);
    // A texture stretched over dst, tinted; `uv` is the source part in 0..1 (whole by default).
    void DrawTexture(SDL_Texture* texture, const ScreenRect& dst, Rgba tint, const ScreenRect* uv = nullptr);
    // A sprite rasterised for the drawn size, rotated by `degrees` counter-clockwise about the
    // rectangle's centre. False when the sprite has no texture.
    bool DrawSprite(
        const Sprite& sprite, const ScreenRect& dst, Rgba tint, float degrees = 0.0f, bool flipX = false, bool flipY = false);
    void FillRect(const ScreenRect& rect, Rgba color);
    void DrawRect(const ScreenRect& rect, Rgba color);
    void DrawLine(Vec2 from, Vec2 to, Rgba color);
    // Limits drawing to `rect`; null removes the limit.
    void SetClipRect(const ScreenRect* rect);

    // --- Drawing into textures ------------------------------------------------------------
    // A texture of width x height pixels that can be drawn into (SetTarget) and then drawn
    // like any other; null (error logged) when the renderer cannot make one.
    TexturePtr CreateTarget(int width, int height);
    // Directs drawing into `texture`, or back to the output for null, flushing what is queued
    // first. Screen-space methods then work in the texture's pixels.
    bool SetTarget(SDL_Texture* texture);

    // Off: every queued quad is its own draw call (the baseline that measures batching).
    void SetBatching(bool on) { m_Batching = on; }
    bool Batching() const { return m_Batching; }
    // Off: turned sprites are drawn as triangles on every renderer (the exact picture, and the
    // baseline that measures the pre-rotated blends).
    void SetPreRotated(bool on) { m_PreRotated = on; }
    bool PreRotated() const { return m_PreRotated; }

    // The texture of a sprite drawn at about width x height pixels (see TextureCache).
    SDL_Texture* Texture(const Sprite& sprite, float width, float height) { return m_Textures->Get(sprite, width, height); }
    TextureCache& Textures() { return *m_Textures; }

    // SDL draw calls issued since the last ResetStats.
    int DrawCalls() const { return m_DrawCalls; }
    // Sprites blended from pre-rotated rasters since the last ResetStats (no SDL call each).
    int Blends() const { return m_Blends; }
    void ResetStats()
    {
        m_DrawCalls = 0;
        m_Blends = 0;
    }
    RotatedSpriteCache& Rotated() { return m_Rotated; }

    // An RGBA copy of what has been drawn so far (null with an error logged on failure).
    SurfacePtr ReadPixels();
    bool SavePng(const std::string& path);

    static SDL_Color ToColor(Rgba color);

private:
    Renderer(SDL_Renderer* renderer, SurfacePtr target, bool accelerated);
    // Blends the sprite from a pre-rotated raster when this renderer can; false otherwise.
    bool BlendTurned(const Sprite& sprite, const SDL_FPoint (&corners)[4], SDL_Color tint);

    SDL_Renderer* m_Renderer;
    SurfacePtr m_Target;
    bool m_Accelerated;
    std::unique_ptr<TextureCache> m_Textures;
    RotatedSpriteCache m_Rotated;
    bool m_OwnsPixels = false;
    bool m_PreRotated = true;
    int m_Blends = 0;
    SDL_Texture* m_BatchTexture = nullptr;
    std::vector<SDL_Vertex> m_Vertices;
    std::vector<int> m_Indices;
    int m_DrawCalls = 0;
    bool m_Batching = true;
};

} // namespace engine
