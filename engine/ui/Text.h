// A text label: UTF-8 text drawn with SDL2_ttf through the FontLibrary, with the rich-text
// subset of RichText when RichText is on.
//
// The label is rendered into one picture at the pixel size it shows at (font size × the UI
// scale the system hands in) and kept: setting the same text, colour or style again, and
// drawing an unchanged label, cost nothing; scaling the object (a pressed button, a shrinking
// floating number) stretches the kept picture instead of rendering again.
// Alignment: 0 upper-left, 1 upper-centre, 2 upper-right, 3 middle-left, 4 middle-centre
// ... 8 lower-right, inside the layout rectangle; lines do not wrap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Vec.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

struct SDL_Surface;

namespace engine {

class Text : public Graphic {
    REFRACT_COMPONENT("engine.Text")
public:
    Text();
    ~Text() override;

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string_view text);
    int FontSize() const { return m_FontSize; }
    void SetFontSize(int size);
    int Alignment() const { return m_Alignment; }
    void SetAlignment(int alignment);
    bool Bold() const { return m_Bold; }
    void SetBold(bool bold);
    bool IsRichText() const { return m_RichText; }
    void SetRichText(bool on);
    void SetColor(Rgba color) override;

    Kind GetKind() const override { return Kind::Text; }

    // The rendered picture for a pixel scale: rendered again only when something changed;
    // null for an empty label or without fonts.
    SDL_Surface* Rendered(float pixelScale);
    // Grows by one with every render (texture caches compare it).
    std::uint64_t RenderVersion() const { return m_RenderVersion; }
    // Where the rendered picture lies in local units, by alignment inside the rectangle.
    Rect RenderedLocalRect(float pixelScale);

    void Reflect(FieldVisitor& v) override;

private:
    void Render(float pixelScale);

    struct SurfaceFree {
        void operator()(SDL_Surface* s) const;
    };
    std::string m_Text;
    int m_FontSize = 24;
    int m_Alignment = 4;
    bool m_Bold = false;
    bool m_RichText = true;
    bool m_Dirty = true;
    float m_RenderedScale = 0.0f;
    std::uint64_t m_RenderVersion = 0;
    std::unique_ptr<SDL_Surface, SurfaceFree> m_Surface;
};

} // namespace engine
