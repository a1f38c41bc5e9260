// Where label faces come from. The build picks one of two implementations: fontconfig's
// matches for "sans-serif" on the desktop (FontFinderFontconfig.cpp), or the font files bundled in
// the application data's `Fonts/` folder where there is no font system, as in a browser
// (FontFinderBundled.cpp). Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class FontFinder {
public:
    FontFinder() = delete;

    // Starts the font system and gives the primary regular and bold faces' files (bold may be
    // the regular file when there is no bold cut). False, with the error logged, when there is
    // no primary face.
    static bool Start(std::string& regular, std::string& bold);
    // Releases what Start took (leak checkers then see a clean exit).
    static void Stop();
    // A font file that draws `codepoint`, a bold cut preferred when asked; empty when none does.
    static std::string Covering(std::uint32_t codepoint, bool bold);
};

} // namespace engine
