/*
 * Asks fontconfig for "sans-serif" font files, plain or bold, and gives back their paths without
 * opening a face. Start and Covering both go through Match; Start has to initialise fontconfig
 * first, and Stop releases it only if that worked.
 */
#include "engine/ui/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// fontconfig's file for a pattern, optionally requiring a character; empty when none.
std::string Match(const char* name, std::uint32_t codepoint, bool needChar)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (pattern == nullptr) return {};
    FcCharSet* set = nullptr;
    if (needChar) {
        set = FcCharSetCreate();
        FcCharSetAddChar(set, codepoint);
        FcPatternAddCharSet(pattern, FC_CHARSET, set);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match != nullptr) {
        FcChar8* path = nullptr;
        FcCharSet* has = nullptr;
        // The best match is returned even when it lacks the character, so its coverage is checked
        // here.
        const bool covers =
            !needChar || (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, codepoint));
        // The path belongs to the match, so it is copied before the match is destroyed.
        if (covers && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    // The pattern holds its own reference to the set, so both are released.
    if (set != nullptr) FcCharSetDestroy(set);
    FcPatternDestroy(pattern);
    return file;
}

bool s_Started = false;
} // namespace

bool FontFinder::Start(std::string& regular, std::string& bold)
{
    if (FcInit() == FcFalse) {
        Log::Error("Text: fontconfig failed to start.");
        return false;
    }
    s_Started = true;
    regular = Match("sans-serif", 0, false);
    bold = Match("sans-serif:weight=bold", 0, false);
    // Equal paths make FontLibrary embolden the regular face itself.
    if (bold.empty()) bold = regular;
    if (regular.empty()) {
        Log::Error("Text: fontconfig found no sans-serif font; labels are not drawn.");
        return false;
    }
    return true;
}

void FontFinder::Stop()
{
    if (s_Started) FcFini();
    s_Started = false;
}

std::string FontFinder::Covering(std::uint32_t codepoint, bool bold)
{
    std::string file = Match(bold ? "sans-serif:weight=bold" : "sans-serif", codepoint, true);
    // A regular face with the character is better than none.
    if (file.empty() && bold) file = Match("sans-serif", codepoint, true);
    return file;
}

} // namespace engine
