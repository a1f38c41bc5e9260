// Fonts for labels: SDL2_ttf faces found through FontFinder (fontconfig on the desktop).
//
// The primary face is the finder's "sans-serif" (regular or bold). A character the primary
// face lacks (Chinese, for instance) is looked up once through the finder by character
// coverage and drawn with the face found; a character no available face covers is drawn with
// the primary face (its missing-glyph box). Faces are opened once per file, size
// and style and kept until the process ends. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
public:
    static FontLibrary& Shared();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when SDL_ttf could not start or no font file was found; labels then draw nothing.
    bool Available();
    // The face that draws `codepoint` at a pixel size, bold or not; null when unavailable.
    TTF_Font* FaceFor(std::uint32_t codepoint, int pixelSize, bool bold);
    // The primary face (for line metrics).
    TTF_Font* Primary(int pixelSize, bool bold);
    // The font file that the finder gives for a character, or empty.
    std::string FileFor(std::uint32_t codepoint, bool bold);

private:
    FontLibrary() = default;
    bool Init();
    TTF_Font* Open(const std::string& file, int pixelSize, bool bold, bool syntheticBold);

    struct Closer {
        void operator()(TTF_Font* font) const;
    };
    bool m_Tried = false;
    bool m_Ok = false;
    bool m_StartedTtf = false;
    std::string m_Regular;
    std::string m_Bold;
    std::map<std::pair<std::uint32_t, bool>, std::string> m_FileByChar;
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<TTF_Font, Closer>> m_Faces;
    // Font files that failed to open, reported once each whatever the size asked for.
    std::set<std::string> m_Unreadable;
};

} // namespace engine
