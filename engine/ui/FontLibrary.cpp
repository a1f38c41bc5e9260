/*
 * Opens and caches the faces that text is drawn with. A request first runs the one-time start in
 * Init, then takes the primary face, and asks FontFinder for another file only when that face
 * lacks the character. File answers and opened faces are both cached, failures included, so the
 * same request is not searched or opened twice.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/ui/FontFinder.h"

namespace engine {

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
    // Faces are closed while SDL_ttf still runs; left to the member destructors, they would come
    // after TTF_Quit, where Closer skips the close.
    m_Faces.clear();
    if (m_Tried) FontFinder::Stop();
    if (m_StartedTtf) TTF_Quit();
}

bool FontLibrary::Available()
{
    if (!m_Tried) m_Ok = Init();
    return m_Ok;
}

bool FontLibrary::Init()
{
    // Set before the work, so a failed start is not retried and the destructor still stops the
    // finder.
    m_Tried = true;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Text: SDL_ttf failed to start: ") + TTF_GetError());
            return false;
        }
        m_StartedTtf = true;
    }
    return FontFinder::Start(m_Regular, m_Bold);
}

std::string FontLibrary::FileFor(std::uint32_t codepoint, bool bold)
{
    if (!Available()) return {};
    const auto key = std::make_pair(codepoint, bold);
    auto it = m_FileByChar.find(key);
    if (it != m_FileByChar.end()) return it->second;
    std::string file = FontFinder::Covering(codepoint, bold);
    m_FileByChar.emplace(key, file);
    return file;
}

TTF_Font* FontLibrary::Open(const std::string& file, int pixelSize, bool bold, bool syntheticBold)
{
    // Bold is part of the key because the style is set on the handle: one file serving both
    // weights needs two handles.
    const auto key = std::make_tuple(file, pixelSize, bold);
    auto it = m_Faces.find(key);
    if (it != m_Faces.end()) return it->second.get();
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font == nullptr) {
        if (m_Unreadable.insert(file).second) Log::Error("Text: cannot open font '" + file + "': " + TTF_GetError());
    } else if (syntheticBold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // A null face is stored too, so a failed open is not repeated for this key.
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
