/*
 * Runs an ImGui context through repeated frames: NewFrame opens one, widget calls fill it, Render
 * closes it. Key presses and widget rectangles are double-buffered around that cycle: presses
 * gather in a pending list until NewFrame hands them to the frame, and rectangles gather in
 * m_NextRects until the frame ends and they become the ones lookups see. A null m_Renderer marks
 * headless mode and skips every backend call. The static widget helpers don't select a context, so
 * they rely on NewFrame having made the right one current.
 */
#include "engine/debuggui/DebugGui.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_stdlib.h>

#include "engine/core/Log.h"

// Sections: contexts (headless, window) · events and frames · input queries · scripted input
// for tests · panels and widgets · item rectangles.

namespace engine {

namespace {

// If a context was current before the call, it is current again on return, so both factories call
// MakeCurrent before they set up the new one.
ImGuiContext* NewContext()
{
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Panel positions are the code's; no imgui.ini is read or left in the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    if (previous != nullptr) ImGui::SetCurrentContext(previous);
    return context;
}

} // namespace

std::unique_ptr<DebugGui> DebugGui::CreateHeadless(Vec2 displaySize)
{
    std::unique_ptr<DebugGui> gui(new DebugGui());
    gui->m_Context = NewContext();
    gui->MakeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    // A side that is zero or negative becomes 1, so (0, 600) gives a 1 by 600 display.
    io.DisplaySize = ImVec2(displaySize.x > 0 ? displaySize.x : 1.0f, displaySize.y > 0 ? displaySize.y : 1.0f);
    // The atlas must be built before a frame; without a backend nobody uploads it.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    return gui;
}

std::unique_ptr<DebugGui> DebugGui::CreateForWindow(SDL_Window* window, SDL_Renderer* renderer)
{
    if (window == nullptr || renderer == nullptr) {
        Log::Error("Debug GUI: no window or renderer to run on.");
        return nullptr;
    }
    std::unique_ptr<DebugGui> gui(new DebugGui());
    gui->m_Context = NewContext();
    gui->MakeCurrent();
    if (!ImGui_ImplSDL2_InitForSDLRenderer(window)) {
        Log::Error("Debug GUI: the SDL platform backend did not start.");
        ImGui::DestroyContext(gui->m_Context);
        // Cleared because the destructor still runs when gui goes out of scope; with a null
        // context it returns early instead of destroying it again.
        gui->m_Context = nullptr;
        return nullptr;
    }
    if (!ImGui_ImplSDLRenderer_Init(renderer)) {
        Log::Error("Debug GUI: the SDL renderer backend did not start.");
        // The platform backend did start, so it is shut down while its context still exists.
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(gui->m_Context);
        gui->m_Context = nullptr;
        return nullptr;
    }
    // Set only once both backends run, since the destructor takes a non-null renderer as the sign
    // that both need shutting down.
    gui->m_Renderer = renderer;
    return gui;
}

// The order matters: the backends act on the current context, so it is selected first and
// destroyed last. The window and renderer belong to the caller and are left alone.
DebugGui::~DebugGui()
{
    if (m_Context == nullptr) return;
    MakeCurrent();
    if (m_FrameOpen) ImGui::EndFrame();
    if (m_Renderer != nullptr) {
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(m_Context);
}

void DebugGui::MakeCurrent() const { ImGui::SetCurrentContext(m_Context); }

bool DebugGui::HandleEvent(const SDL_Event& event)
{
    // Auto-repeat is skipped, so a held key counts as one press. This comes before the headless
    // return below so that both modes record it.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        const Uint16 mod = event.key.keysym.mod;
        m_PendingKeys.push_back({static_cast<int>(event.key.keysym.scancode), (mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0});
    }
    if (m_Renderer == nullptr) return false;
    MakeCurrent();
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui works out these flags in its NewFrame, so the answer reflects the last frame begun,
    // not the event just passed in.
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEMOTION: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    default: return false;
    }
}

void DebugGui::NewFrame(float unscaledDelta)
{
    MakeCurrent();
    if (m_FrameOpen) {
        // A frame that was never drawn is closed without drawing it now, at the wrong time.
        ImGui::EndFrame();
        m_FrameOpen = false;
        m_Rects.swap(m_NextRects);
    }
    ImGuiIO& io = ImGui::GetIO();
    // The SDL backend writes its own DeltaTime here, so the caller's value has to be assigned
    // afterwards.
    if (m_Renderer != nullptr) {
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    }
    // ImGui refuses a zero delta; a paused or first frame still needs a small positive one.
    io.DeltaTime = unscaledDelta > 0.0f ? unscaledDelta : 1.0f / 60.0f;
    // Presses gathered since the last frame become this frame's; any that arrive from now on wait
    // for the next one.
    m_FrameKeys.swap(m_PendingKeys);
    m_PendingKeys.clear();
    // After the last swap this map holds an older frame's rectangles, which must not mix with the
    // new ones.
    m_NextRects.clear();
    ImGui::NewFrame();
    m_FrameOpen = true;
}

void DebugGui::Render()
{
    if (!m_FrameOpen) return;
    MakeCurrent();
    ImGui::Render();
    m_FrameOpen = false;
    m_Rects.swap(m_NextRects);
    if (m_Renderer != nullptr) ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

bool DebugGui::MouseClicked(int button) const
{
    // ImGui tracks five mouse buttons, so other indices read as not pressed instead of running
    // past its array.
    if (button < 0 || button >= 5) return false;
    MakeCurrent();
    return ImGui::GetIO().MouseClicked[button];
}

bool DebugGui::MouseDown(int button) const
{
    if (button < 0 || button >= 5) return false;
    MakeCurrent();
    return ImGui::GetIO().MouseDown[button];
}

Vec2 DebugGui::MousePosition() const
{
    MakeCurrent();
    const ImGuiIO& io = ImGui::GetIO();
    // With a framebuffer scale of 2, a mouse at point (100, 50) reads as pixel (200, 100).
    return {io.MousePos.x * io.DisplayFramebufferScale.x, io.MousePos.y * io.DisplayFramebufferScale.y};
}

float DebugGui::MouseWheel() const
{
    MakeCurrent();
    return ImGui::GetIO().MouseWheel;
}

// Ignores modifiers: Ctrl+S also matches S. Callers that care read them from KeyPresses.
bool DebugGui::KeyPressed(int scancode) const
{
    for (const KeyPress& key : m_FrameKeys)
        if (key.scancode == scancode) return true;
    return false;
}

bool DebugGui::WantTextInput() const
{
    MakeCurrent();
    return ImGui::GetIO().WantTextInput;
}

bool DebugGui::WantCaptureMouse() const
{
    MakeCurrent();
    return ImGui::GetIO().WantCaptureMouse;
}

void DebugGui::SetDisplaySize(Vec2 size)
{
    MakeCurrent();
    // An invalid size is ignored and the previous one stays.
    if (size.x > 0 && size.y > 0) ImGui::GetIO().DisplaySize = ImVec2(size.x, size.y);
}

void DebugGui::SetMousePosition(Vec2 points)
{
    MakeCurrent();
    ImGui::GetIO().MousePos = ImVec2(points.x, points.y);
}

void DebugGui::SetMouseButton(int button, bool down)
{
    if (button < 0 || button >= 5) return;
    MakeCurrent();
    ImGui::GetIO().MouseDown[button] = down;
}

// Goes only into the pending list. ImGui itself is not told, so KeyPressed sees the key after the
// next NewFrame but a focused text field does not react to it.
void DebugGui::PressKey(int scancode, bool ctrl, bool shift) { m_PendingKeys.push_back({scancode, ctrl, shift}); }

void DebugGui::AddInputCharacters(std::string_view utf8)
{
    MakeCurrent();
    // Copied because a string_view need not end in a zero, which ImGui expects here.
    ImGui::GetIO().AddInputCharactersUTF8(std::string(utf8).c_str());
}

// Reads the rectangle of the last submitted item, so it must directly follow its widget. Corners
// (10, 20) and (110, 40) are stored as position (10, 20), size 100 by 20. If a label is used twice
// in a frame, even in different panels, the later one wins.
void DebugGui::Record(const char* label)
{
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    m_NextRects[label] = Rect{min.x, min.y, max.x - min.x, max.y - min.y};
}

void DebugGui::BeginPanel(const char* name, float scale)
{
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8 * scale, 8 * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4 * scale, 3 * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8 * scale, 4 * scale));
    // Applied only the first time, so a panel the user has dragged stays where it was put.
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Once);
    ImGui::Begin(
        name, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoSavedSettings);
    // The font scale belongs to the current window, so it can only be set after Begin.
    ImGui::SetWindowFontScale(scale);
}

void DebugGui::EndPanel()
{
    ImGui::End();
    // Must match the number of style variables pushed in BeginPanel.
    ImGui::PopStyleVar(3);
}

bool DebugGui::Button(const char* label)
{
    bool pressed = ImGui::Button(label);
    Record(label);
    return pressed;
}

// Passing the end pointer allows text without a terminating zero, and percent signs are printed as
// they are.
void DebugGui::Text(std::string_view text) { ImGui::TextUnformatted(text.data(), text.data() + text.size()); }

bool DebugGui::Selectable(const char* label, bool selected, Vec2 size)
{
    bool pressed = ImGui::Selectable(label, selected, 0, ImVec2(size.x, size.y));
    Record(label);
    return pressed;
}

bool DebugGui::Checkbox(const char* label, bool& value)
{
    bool changed = ImGui::Checkbox(label, &value);
    Record(label);
    return changed;
}

bool DebugGui::InputText(const char* label, std::string& value)
{
    bool changed = ImGui::InputText(label, &value);
    Record(label);
    return changed;
}

bool DebugGui::InputInt(const char* label, int& value)
{
    // Typed numbers count on Enter only: a half-typed size must not resize anything.
    bool changed = ImGui::InputInt(label, &value, 1, 100, ImGuiInputTextFlags_EnterReturnsTrue);
    Record(label);
    return changed;
}

bool DebugGui::ItemDeactivatedAfterEdit() { return ImGui::IsItemDeactivatedAfterEdit(); }

// The pointer refers into a map that is swapped out at the end of the next frame and later
// cleared, so copy the rectangle to keep it longer.
const Rect* DebugGui::ItemRect(std::string_view label) const
{
    auto it = m_Rects.find(std::string(label));
    return it == m_Rects.end() ? nullptr : &it->second;
}

// Leaves center untouched when the label is not found. The result is in ImGui points, the unit
// SetMousePosition takes.
bool DebugGui::ItemCenter(std::string_view label, Vec2& center) const
{
    const Rect* rect = ItemRect(label);
    if (rect == nullptr) return false;
    center = rect->Center();
    return true;
}

} // namespace engine
