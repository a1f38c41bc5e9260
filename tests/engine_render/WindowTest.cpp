/*
 * Checks which keys toggle fullscreen, first on bare key events and then through HandleEvent on a
 * real window, and that window icons come from the resource store. Tests that need a window skip
 * themselves when none can be created.
 */
#include <gtest/gtest.h>

#include "Fixture.h"
#include "engine/core/Log.h"
#include "engine/render/Window.h"

using engine::Window;

TEST(Window, FullscreenKeys)
{
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        bool toggles;
    };
    // Return needs Alt, from either side. Repeats are refused, or holding F11 would flip the mode
    // back and forth.
    for (Case c :
        {Case{SDLK_F11, KMOD_NONE, 0, true}, Case{SDLK_RETURN, KMOD_LALT, 0, true}, Case{SDLK_RETURN, KMOD_RALT, 0, true},
            Case{SDLK_RETURN, KMOD_NONE, 0, false}, Case{SDLK_F11, KMOD_NONE, 1, false}, Case{SDLK_F10, KMOD_LALT, 0, false}}) {
        SDL_KeyboardEvent key{};
        key.type = SDL_KEYDOWN;
        key.repeat = c.repeat;
        key.keysym.sym = c.key;
        key.keysym.mod = c.mod;
        EXPECT_EQ(Window::IsFullscreenToggle(key), c.toggles) << c.key << " " << c.mod;
    }
}

TEST(Window, F11TogglesFullscreenOnARealWindow)
{
    auto window = Window::Create("Refract test", 320, 200);
    if (!window) GTEST_SKIP() << "no video driver";
    EXPECT_GE(window->PixelScale(), 1.0f);
    EXPECT_FALSE(window->IsFullscreen());
    // Zeroing leaves the repeat count at 0, without which F11 would not toggle.
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F11;
    EXPECT_TRUE(window->HandleEvent(event));
    EXPECT_TRUE(window->IsFullscreen());
    EXPECT_TRUE(window->HandleEvent(event));
    EXPECT_FALSE(window->IsFullscreen());
    event.key.keysym.sym = SDLK_a;
    EXPECT_FALSE(window->HandleEvent(event));
}

// The render fixture makes icon paths resolve under the render resources.
class WindowIcon : public test::RenderFixture {};

TEST_F(WindowIcon, ComesFromTheResourceStoreAndAMissingOneIsNamed)
{
    auto window = Window::Create("Refract test", 320, 200);
    if (!window) GTEST_SKIP() << "no video driver";
    // Capturing starts after the window exists, so messages from creating it are not counted.
    engine::LogCapture log;
    EXPECT_TRUE(window->SetIcon("Sprite/Test/wide"));
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_FALSE(window->SetIcon("Sprite/Test/no_icon"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Window icon 'Sprite/Test/no_icon' not found"));
}
