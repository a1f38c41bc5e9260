/*
 * Turns a label's string into one SDL surface and tells where that surface lies inside the layout
 * rectangle. Setters and Reflect only mark the label dirty; the work happens when Rendered is next
 * asked for a picture or the pixel scale differs from the last one. Render parses the runs, splits
 * them by font face, draws each piece, then copies the pieces line by line onto a transparent
 * target. The colours are baked into that picture.
 */
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

REFRACT_REGISTER_COMPONENT(engine::Text)

namespace engine {

namespace {
// Next code point of UTF-8 text; malformed bytes read as U+FFFD one byte at a time.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text is malformed: with i = 0, extra = 2 and size 2,
    // byte 2 does not exist. Only one byte is consumed, so the next call resumes right after it.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

struct Segment {
    SDL_Surface* surface;
    int ascent;
};
struct Line {
    std::vector<Segment> segments;
    int width = 0;
    int ascent = 0;
    int height = 0;
};
} // namespace

void Text::SurfaceFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

// Labels start out transparent to pointers, so a label on top of a button does not take the hit
// from it.
Text::Text() { m_RaycastTarget = false; }
Text::~Text() = default;

void Text::Reflect(FieldVisitor& v)
{
    Graphic::Reflect(v);
    v.Field("Text", m_Text);
    v.Field("FontSize", m_FontSize);
    v.Field("Alignment", m_Alignment);
    v.Field("Bold", m_Bold);
    v.Field("RichText", m_RichText);
    // The visitor may have written the fields directly, past the setters that would have marked
    // the change.
    m_Dirty = true;
}

void Text::SetText(std::string_view text)
{
    if (text == m_Text) return;
    m_Text.assign(text);
    m_Dirty = true;
}

void Text::SetFontSize(int size)
{
    if (size == m_FontSize) return;
    m_FontSize = size;
    m_Dirty = true;
}

void Text::SetAlignment(int alignment) { m_Alignment = std::clamp(alignment, 0, 8); }

void Text::SetBold(bool bold)
{
    if (bold == m_Bold) return;
    m_Bold = bold;
    m_Dirty = true;
}

void Text::SetRichText(bool on)
{
    if (on == m_RichText) return;
    m_RichText = on;
    m_Dirty = true;
}

void Text::SetColor(Rgba color)
{
    if (color == m_Color) return;
    m_Color = color;
    // The colour is part of the rendered pixels, not a tint applied when drawing, so a new one
    // needs a new render.
    m_Dirty = true;
}

SDL_Surface* Text::Rendered(float pixelScale)
{
    if (m_Dirty || pixelScale != m_RenderedScale) Render(pixelScale);
    return m_Surface.get();
}

void Text::Render(float pixelScale)
{
    m_Dirty = false;
    m_RenderedScale = pixelScale;
    // State and version are updated before the early returns, so an empty label is not rendered
    // again on each call and texture caches notice that the old picture is gone.
    ++m_RenderVersion;
    m_Surface.reset();
    if (m_Text.empty() || pixelScale <= 0.0f) return;
    FontLibrary& fonts = FontLibrary::Shared();
    if (!fonts.Available()) return;

    std::vector<RichTextRun> runs;
    RichText::Parse(m_Text, m_Color, m_FontSize, m_Bold, m_RichText, runs);
    std::vector<Line> lines(1);
    std::vector<SDL_Surface*> owned;
    auto pixelSize = [&](int size) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * pixelScale))); };
    // A line without any drawn piece has height 0; it takes the primary font's height here so that
    // blank lines still use up space.
    auto closeLine = [&](Line& line, int size, bool bold) {
        if (line.height == 0) {
            if (TTF_Font* f = fonts.Primary(pixelSize(size), bold)) {
                line.height = TTF_FontHeight(f);
                line.ascent = TTF_FontAscent(f);
            }
        }
    };
    for (const RichTextRun& run : runs) {
        if (run.lineBreak) {
            closeLine(lines.back(), run.size, run.bold);
            lines.emplace_back();
            continue;
        }
        const int px = pixelSize(run.size);
        const SDL_Color color{Channel(run.color.r), Channel(run.color.g), Channel(run.color.b), Channel(run.color.a)};
        std::size_t i = 0;
        while (i < run.text.size()) {
            const std::size_t start = i;
            TTF_Font* face = fonts.FaceFor(NextCodepoint(run.text, i), px, run.bold);
            // Extends the piece while the following code points resolve to the same face, so each
            // stretch of one face is drawn in a single call.
            std::size_t end = i;
            while (end < run.text.size()) {
                std::size_t next = end;
                if (fonts.FaceFor(NextCodepoint(run.text, next), px, run.bold) != face) break;
                end = next;
            }
            i = end;
            // No face covers this stretch; it is left out, and i already stands past it.
            if (face == nullptr) continue;
            const std::string piece = run.text.substr(start, end - start);
            SDL_Surface* s = TTF_RenderUTF8_Blended(face, piece.c_str(), color);
            if (s == nullptr) continue;
            owned.push_back(s);
            Line& line = lines.back();
            line.segments.push_back({s, TTF_FontAscent(face)});
            line.width += s->w;
            line.ascent = std::max(line.ascent, TTF_FontAscent(face));
            line.height = std::max(line.height, TTF_FontHeight(face));
        }
    }
    closeLine(lines.back(), m_FontSize, m_Bold);

    int width = 0;
    int height = 0;
    for (const Line& line : lines) {
        width = std::max(width, line.width);
        height += line.height;
    }
    if (width > 0 && height > 0) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (target != nullptr) {
            SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 0, 0, 0, 0));
            const int column = std::clamp(m_Alignment, 0, 8) % 3;
            int top = 0;
            for (const Line& line : lines) {
                // Column 0, 1 or 2 gives left, centre or right: with width 200 and a line of 120,
                // x is 0, 40 or 80.
                int x = (width - line.width) * column / 2;
                for (const Segment& seg : line.segments) {
                    // Copies the source pixels with their alpha as they are; blending onto the
                    // transparent target would alter them.
                    SDL_SetSurfaceBlendMode(seg.surface, SDL_BLENDMODE_NONE);
                    // Puts all pieces on one baseline: in a line of ascent 30, a piece of ascent
                    // 20 starts 10 pixels lower.
                    SDL_Rect dst{x, top + line.ascent - seg.ascent, seg.surface->w, seg.surface->h};
                    SDL_BlitSurface(seg.surface, nullptr, target, &dst);
                    x += seg.surface->w;
                }
                top += line.height;
            }
            m_Surface.reset(target);
        }
    }
    for (SDL_Surface* s : owned) SDL_FreeSurface(s);
}

Rect Text::RenderedLocalRect(float pixelScale)
{
    const SDL_Surface* s = Rendered(pixelScale);
    const Rect rect = GetRectTransform().GetRect();
    // A scale of zero or less also yields no surface, so the divisions below never see it.
    if (s == nullptr) return {rect.x, rect.y, 0, 0};
    const float w = static_cast<float>(s->w) / pixelScale;
    const float h = static_cast<float>(s->h) / pixelScale;
    const int column = std::clamp(m_Alignment, 0, 8) % 3;
    const int row = std::clamp(m_Alignment, 0, 8) / 3;
    const float x = rect.x + (rect.width - w) * 0.5f * static_cast<float>(column);
    // Local y grows upwards and row 0 is the top: with rect.y = 0, height 100, h = 40 and row 1,
    // top is 70 and the picture spans 30 to 70.
    const float top = rect.y + rect.height - (rect.height - h) * 0.5f * static_cast<float>(row);
    return {x, top - h, w, h};
}

} // namespace engine
