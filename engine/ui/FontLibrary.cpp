#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>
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
        const bool covers = !needChar || (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
                                          FcCharSetHasChar(has, codepoint));
        if (covers && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    if (set != nullptr) FcCharSetDestroy(set);
    FcPatternDestroy(pattern);
    return file;
}
} // namespace

void FontLibrary::Closer::operator()(TTF_Font* font) const
{
    if (font != nullptr && TTF_WasInit()) TTF_CloseFont(font);
}

FontLibrary& FontLibrary::Shared()
{
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary()
{
    m_Faces.clear();
    if (m_StartedTtf) TTF_Quit();
    // Frees fontconfig's configuration and caches, so leak checkers see a clean exit.
    if (m_Tried) FcFini();
}

bool FontLibrary::Available()
{
    if (!m_Tried) m_Ok = Init();
    return m_Ok;
}

bool FontLibrary::Init()
{
    m_Tried = true;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Text: SDL_ttf failed to start: ") + TTF_GetError());
            return false;
        }
        m_StartedTtf = true;
    }
    if (FcInit() == FcFalse) {
        Log::Error("Text: fontconfig failed to start.");
        return false;
    }
    m_Regular = Match("sans-serif", 0, false);
    m_Bold = Match("sans-serif:weight=bold", 0, false);
    if (m_Bold.empty()) m_Bold = m_Regular;
    if (m_Regular.empty()) {
        Log::Error("Text: fontconfig found no sans-serif font; labels are not drawn.");
        return false;
    }
    return true;
}

std::string FontLibrary::FileFor(std::uint32_t codepoint, bool bold)
{
    if (!Available()) return {};
    const auto key = std::make_pair(codepoint, bold);
    auto it = m_FileByChar.find(key);
    if (it != m_FileByChar.end()) return it->second;
    std::string file = Match(bold ? "sans-serif:weight=bold" : "sans-serif", codepoint, true);
    if (file.empty() && bold) file = Match("sans-serif", codepoint, true);
    m_FileByChar.emplace(key, file);
    return file;
}

TTF_Font* FontLibrary::Open(const std::string& file, int pixelSize, bool bold, bool syntheticBold)
{
    const auto key = std::make_tuple(file, pixelSize, bold);
    auto it = m_Faces.find(key);
    if (it != m_Faces.end()) return it->second.get();
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font == nullptr) {
        Log::Error("Text: cannot open font '" + file + "': " + TTF_GetError());
    } else if (syntheticBold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    m_Faces.emplace(key, std::unique_ptr<TTF_Font, Closer>(font));
    return font;
}

TTF_Font* FontLibrary::Primary(int pixelSize, bool bold)
{
    if (!Available()) return nullptr;
    const std::string& file = bold ? m_Bold : m_Regular;
    return Open(file, pixelSize, bold, bold && file == m_Regular);
}

TTF_Font* FontLibrary::FaceFor(std::uint32_t codepoint, int pixelSize, bool bold)
{
    TTF_Font* primary = Primary(pixelSize, bold);
    if (primary == nullptr) return nullptr;
    if (codepoint < 0x80 || TTF_GlyphIsProvided32(primary, codepoint)) return primary;
    const std::string file = FileFor(codepoint, bold);
    if (file.empty()) return primary;
    // A fallback face without a bold cut is emboldened by SDL_ttf.
    const bool boldFace = bold && file == m_Bold;
    TTF_Font* face = Open(file, pixelSize, bold, bold && !boldFace && file != m_Bold);
    return face != nullptr ? face : primary;
}

} // namespace engine
