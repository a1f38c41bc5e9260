/*
 * Wraps one SDL window: creation, icon, fullscreen switching and size queries. Create starts the
 * video subsystem when needed and is the only way to get a Window, which owns its native handle
 * until destruction. HandleEvent recognises the fullscreen keys and switches according to the
 * state SDL reports, so no separate flag can go stale.
 */
#include "engine/render/Window.h"

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/core/QuietStderr.h"
#include "engine/resources/ResourceStore.h"

namespace engine {

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height)
{
    // The lambda runs only when video is not up yet, and it limits the life of quiet to the init
    // call, before any error is logged below.
    const bool started = (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) != 0 || [] {
        QuietStderr quiet; // display back ends that are not there say so on stderr
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }();
    if (!started) {
        Log::Error(std::string("Could not start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Window* native = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (native == nullptr) {
        Log::Error(std::string("Could not create the window: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(native));
}

Window::~Window() { SDL_DestroyWindow(m_Window); }

bool Window::SetIcon(std::string_view resourcePath)
{
    const ResourceStore& store = ResourceStore::Shared();
    const auto file = store.Resolve(resourcePath, {".svg", ".png"});
    // A path that does not resolve and an image that does not decode both end in the same warning.
    SDL_Surface* icon = file ? IMG_Load(file->string().c_str()) : nullptr;
    if (icon == nullptr) {
        Log::Warning("Window icon '" + std::string(resourcePath) + "' not found or unreadable in " + store.Root().string() + ".");
        return false;
    }
    SDL_SetWindowIcon(m_Window, icon);
    // SDL keeps its own copy of the icon, so the surface can be freed at once.
    SDL_FreeSurface(icon);
    return true;
}

bool Window::IsFullscreenToggle(const SDL_KeyboardEvent& key)
{
    // Key repeats are ignored; otherwise holding the key down would flip the mode back and forth.
    if (key.type != SDL_KEYDOWN || key.repeat != 0) return false;
    if (key.keysym.sym == SDLK_F11) return true;
    return (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0;
}

bool Window::HandleEvent(const SDL_Event& event)
{
    // The type is checked first because event is a union, and its key member is meaningful only
    // for keyboard events.
    if (event.type != SDL_KEYDOWN || !IsFullscreenToggle(event.key)) return false;
    ToggleFullscreen();
    return true;
}

void Window::SetFullscreen(bool fullscreen)
{
    // Desktop fullscreen keeps the current display mode, and 0 returns to a normal window.
    if (SDL_SetWindowFullscreen(m_Window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("Could not change fullscreen: ") + SDL_GetError());
}

bool Window::IsFullscreen() const
{
    return (SDL_GetWindowFlags(m_Window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

int Window::Width() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    return w;
}

int Window::Height() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    return h;
}

int Window::DrawableWidth() const
{
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(m_Window, &w, &h);
    return w;
}

int Window::DrawableHeight() const
{
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(m_Window, &w, &h);
    return h;
}

float Window::PixelScale() const
{
    const int w = Width();
    // 1600 pixels over 800 points gives 2; a width of 0 gives 1 instead of a division by zero.
    return w > 0 ? static_cast<float>(DrawableWidth()) / static_cast<float>(w) : 1.0f;
}

} // namespace engine
