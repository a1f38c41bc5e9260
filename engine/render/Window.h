// The game window: resizable and high-DPI aware (drawing happens at the drawable size in
// pixels; input arrives in window points, PixelScale converts). F11 and Alt+Enter toggle
// desktop fullscreen through HandleEvent.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <SDL.h>

namespace engine {

class Window {
public:
    // Initialises SDL video if needed. Null (error logged) when no window can be made.
    static std::unique_ptr<Window> Create(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Native() const { return m_Window; }

    // Sets the window's icon from an image of the resource store (".svg" or ".png"); false, with
    // a warning naming the path, when there is none.
    bool SetIcon(std::string_view resourcePath);

    // Applies the fullscreen keys; true when the event was one of them.
    bool HandleEvent(const SDL_Event& event);
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    bool IsFullscreen() const;

    // Size in window points and in drawable pixels.
    int Width() const;
    int Height() const;
    int DrawableWidth() const;
    int DrawableHeight() const;
    // Drawable pixels per window point (2 on a typical high-DPI screen).
    float PixelScale() const;

    // True for F11, and for Enter with Alt held.
    static bool IsFullscreenToggle(const SDL_KeyboardEvent& key);

private:
    explicit Window(SDL_Window* window) : m_Window(window) {}
    SDL_Window* m_Window;
};

} // namespace engine
