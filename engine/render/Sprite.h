// A sprite asset: an image file of the resource store (SVG or PNG) addressed by its store path.
//
// A Sprite is renderer-independent and immutable: it holds the file's bytes and its natural
// size in pixels. Textures are made from it per renderer and per raster size by the
// TextureCache, so an SVG can be rasterised afresh whenever the pixels per unit change and
// stays crisp at every zoom step. Sprites are shared (`SpritePtr`); they are assets, not scene
// objects, and outlive every renderer that draws them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

namespace engine {

class Sprite {
public:
    enum class Kind { Svg, Png };

    // Decodes once to check the file and read its natural size; null when it cannot be decoded.
    static std::shared_ptr<const Sprite> FromBytes(std::string path, Kind kind, std::vector<std::uint8_t> bytes);

    // The store path without extension ("Sprite/Misc/ground").
    const std::string& Path() const { return m_Path; }
    Kind GetKind() const { return m_Kind; }
    // Unique for the process; textures and draw batches are keyed by it.
    std::uint32_t Id() const { return m_Id; }
    int NaturalWidth() const { return m_Width; }
    int NaturalHeight() const { return m_Height; }
    // Scalable sprites are rasterised at the size they are drawn at.
    bool IsScalable() const { return m_Kind == Kind::Svg; }

    // A new RGBA surface of the image: an SVG rasterised to fit width x height (aspect kept;
    // 0 means the natural size), a PNG at its own size. Null (with SDL's error) on failure.
    SDL_Surface* Rasterise(int width, int height) const;

    Sprite(std::string path, Kind kind, std::vector<std::uint8_t> bytes, int width, int height);

private:
    std::string m_Path;
    Kind m_Kind;
    std::vector<std::uint8_t> m_Bytes;
    int m_Width;
    int m_Height;
    std::uint32_t m_Id;
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace engine
