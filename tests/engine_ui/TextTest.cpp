/*
 * Checks text from markup to pixels. The parser tests need no scene or font: they compare the runs
 * a string splits into, including tags that must survive as plain text. The label tests ask for
 * the finished SDL surface and judge it by width, ink and colour rather than by an exact picture.
 * A render counter shows whether a label reused its picture or drew a new one.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "UITestScene.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "support/InkColumns.h"

using namespace engine;
using uitest::UIScene;

TEST(RichTextParse, TheSubsetAndWhatStaysLiteral)
{
    struct Case {
        const char* text;
        std::vector<std::string> runs; // text of each run, "\\n" for a line break
    };
    const Case cases[] = {
        {"plain", {"plain"}},
        {"a<b>b</b>c", {"a", "b", "c"}},
        {"<color=#ff0000>red</color> x", {"red", " x"}},
        {"<size=40>big</size>", {"big"}},
        {"<i>x</i>", {"<i>x</i>"}}, // not in the subset
        {"<color=red>x</color>", {"<color=red>x</color>"}}, // malformed colour, and its closing tag is unmatched
        {"a</b>", {"a</b>"}}, // closing tag without an opening one
        {"1\n2", {"1", "\\n", "2"}},
        {"<b>unclosed", {"unclosed"}},
    };
    for (const Case& c : cases) {
        std::vector<RichTextRun> runs;
        RichText::Parse(c.text, Rgba::White(), 20, false, true, runs);
        std::vector<std::string> texts;
        for (const auto& r : runs) texts.push_back(r.lineBreak ? "\\n" : r.text);
        EXPECT_EQ(texts, c.runs) << c.text;
    }
    std::vector<RichTextRun> runs;
    // Three nested tags open before the first letter, yet only two runs come out, because no run
    // is made for the empty text between tags. The eight-digit colour carries alpha last: 80 hex
    // is 128, so 128 / 255, about 0.5.
    RichText::Parse("<color=#00ff0080><b><size=30>x</size></b></color>y", Rgba::White(), 20, false, true, runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].color.g, 1.0f);
    EXPECT_FLOAT_EQ(runs[0].color.r, 0.0f);
    EXPECT_NEAR(runs[0].color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].size, 30);
    // Once the tags close, the run falls back to the colour, size and weight passed to Parse.
    EXPECT_EQ(runs[1].color, Rgba::White());
    EXPECT_FALSE(runs[1].bold);
    EXPECT_EQ(runs[1].size, 20);
    // With the last flag off, tags stay as text. The vector still holds the two earlier runs, so a
    // size of 1 also shows that Parse replaces its content.
    RichText::Parse("<b>x</b>", Rgba::White(), 20, false, false, runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "<b>x</b>");
    EXPECT_EQ(RichText::PlainText("<color=#112233>第 3 波</color>"), "第 3 波");
}

TEST(TextLabel, FontsCoverLatinAndChinese)
{
    FontLibrary& fonts = FontLibrary::Shared();
    ASSERT_TRUE(fonts.Available());
    for (std::uint32_t cp : {std::uint32_t{'A'}, std::uint32_t{0x7B2C} /*第*/, std::uint32_t{0x6CE2} /*波*/}) {
        TTF_Font* face = fonts.FaceFor(cp, 20, false);
        ASSERT_NE(face, nullptr);
        // A face that opens can still lack the character, so the glyph itself is asked for, in
        // regular and in bold.
        EXPECT_TRUE(TTF_GlyphIsProvided32(face, cp)) << cp;
        TTF_Font* bold = fonts.FaceFor(cp, 20, true);
        ASSERT_NE(bold, nullptr);
        EXPECT_TRUE(TTF_GlyphIsProvided32(bold, cp)) << cp;
    }
}

TEST(TextLabel, RendersOnceUntilSomethingChanges)
{
    UIScene s;
    GameObject* go = s.MakeRect("Label", s.root, {0.5f, 0.5f}, {}, {300, 60}, false);
    auto* text = go->AddComponent<Text>();
    text->SetText("第 12 波");
    SDL_Surface* first = text->Rendered(1.0f);
    ASSERT_NE(first, nullptr);
    // Taken after the first render, as the base that the later counts are compared with.
    const auto version = text->RenderVersion();
    // Both Chinese characters and the digits drew something: well over the width of "12".
    EXPECT_GT(InkColumns(first), 40);
    // Unchanged: the same picture, no render.
    text->SetText("第 12 波");
    text->SetColor(Rgba::White());
    EXPECT_EQ(text->Rendered(1.0f), first);
    // The scene's screen equals its reference resolution, so drawing through the UI system needs
    // the same scale as the direct calls with 1.0 and can reuse their picture.
    s.ui.CollectDrawList();
    s.ui.CollectDrawList();
    EXPECT_EQ(text->RenderVersion(), version);
    // Scaling the object stretches the picture instead of rendering again.
    go->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    s.ui.CollectDrawList();
    EXPECT_EQ(text->RenderVersion(), version);
    text->SetText("第 13 波");
    // The picture is requested before the counter is read, so the new text must have cost exactly
    // one render.
    text->Rendered(1.0f);
    EXPECT_EQ(text->RenderVersion(), version + 1);
    // A larger UI scale renders at more pixels.
    const int w1 = text->Rendered(1.0f)->w;
    // Twice the scale should give about twice the width; asking for more than one and a half times
    // leaves room for rounding and hinting. The old width is kept as a number, since the surface
    // may be replaced by the next render.
    EXPECT_GT(text->Rendered(2.0f)->w, w1 * 3 / 2);
    // Rich size makes it wider; an empty label has no picture.
    text->SetText("<size=48>第 13 波</size>");
    EXPECT_GT(text->Rendered(1.0f)->w, w1 * 3 / 2);
    text->SetText("");
    EXPECT_EQ(text->Rendered(1.0f), nullptr);
}

TEST(TextLabel, ColourTagsColourTheirRun)
{
    UIScene s;
    GameObject* go = s.MakeRect("Label", s.root, {0.5f, 0.5f}, {}, {300, 60}, false);
    auto* text = go->AddComponent<Text>();
    // The same letters in both runs make them equally wide, so the colours should meet near the
    // middle of the picture.
    text->SetText("<color=#ff0000>MMMM</color><color=#0000ff>MMMM</color>");
    SDL_Surface* pic = text->Rendered(1.0f);
    ASSERT_NE(pic, nullptr);
    int reds = 0, blues = 0;
    SDL_LockSurface(pic);
    for (int y = 0; y < pic->h; ++y)
        for (int x = 0; x < pic->w; ++x) {
            Uint32 p = 0;
            // Rows are stepped by pitch, which may exceed the width in bytes. The fixed 4 bytes
            // per pixel require a 32-bit surface.
            std::memcpy(&p, static_cast<Uint8*>(pic->pixels) + y * pic->pitch + x * 4, 4);
            Uint8 r, g, b, a;
            SDL_GetRGBA(p, pic->format, &r, &g, &b, &a);
            // Skips the background and the soft glyph edges, leaving nearly solid pixels.
            if (a < 200) continue;
            if (x < pic->w / 2 && r > 200 && b < 50) ++reds;
            if (x >= pic->w / 2 && b > 200 && r < 50) ++blues;
        }
    SDL_UnlockSurface(pic);
    // The exact count depends on the font, so a low threshold is enough.
    EXPECT_GT(reds, 20);
    EXPECT_GT(blues, 20);
}
