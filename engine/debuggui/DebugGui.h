// The immediate-mode debug GUI (Dear ImGui) for tool and debug panels: one ImGui context, its
// platform side and its frame.
//
//   window mode    CreateForWindow: the SDL platform backend reads the window's events and the
//                  SDL-renderer backend draws the panels through the game's SDL_Renderer.
//   headless mode  CreateHeadless: a fixed display size and no backend at all; input is set
//                  through the programmatic calls below and Render only ends the frame. Logic
//                  tests drive panels this way with no window and no video driver.
//
// Frame: NewFrame, then panels call ImGui (through the helpers here, so the rectangle of every
// labelled widget of the last frame can be looked up), then Render. Every call makes this
// instance's context current first, so several instances may exist one after the other.
//
// Input of a frame is the same in both modes: MouseClicked (went down this frame; a press and
// release between two frames still counts, as the SDL backend spreads them), MousePosition in
// output pixels (window points times the drawable scale), and KeyPressed for keys pressed since
// the previous frame, with the modifiers held at the press. Nothing here captures input from
// anything else: whether a panel over the map takes the mouse is the caller's choice.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Vec.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct ImGuiContext;

namespace engine {

class DebugGui {
public:
    struct KeyPress {
        int scancode = 0;
        bool ctrl = false;
        bool shift = false;
    };

    // Null (error logged) when a backend cannot start.
    static std::unique_ptr<DebugGui> CreateForWindow(SDL_Window* window, SDL_Renderer* renderer);
    static std::unique_ptr<DebugGui> CreateHeadless(Vec2 displaySize);
    ~DebugGui();
    DebugGui(const DebugGui&) = delete;
    DebugGui& operator=(const DebugGui&) = delete;

    bool Headless() const { return m_Renderer == nullptr; }

    // Window mode: hands an SDL event to the platform backend; key presses are recorded in
    // both modes. True when ImGui would like to keep the event for itself (the caller may
    // still pass it on).
    bool HandleEvent(const SDL_Event& event);

    void NewFrame(float unscaledDelta);
    // Ends the frame; in window mode draws it through the renderer.
    void Render();
    bool FrameOpen() const { return m_FrameOpen; }

    // --- input of the current frame -------------------------------------------------------
    // 0 left, 1 right, 2 middle.
    bool MouseClicked(int button) const;
    bool MouseDown(int button) const;
    Vec2 MousePosition() const;
    float MouseWheel() const;
    bool KeyPressed(int scancode) const;
    const std::vector<KeyPress>& KeyPresses() const { return m_FrameKeys; }
    // A text field has the keyboard (shortcuts should leave keys to it).
    bool WantTextInput() const;
    bool WantCaptureMouse() const;

    // --- headless input (applied at the next NewFrame) ------------------------------------
    void SetDisplaySize(Vec2 size);
    void SetMousePosition(Vec2 points);
    void SetMouseButton(int button, bool down);
    void PressKey(int scancode, bool ctrl = false, bool shift = false);
    void AddInputCharacters(std::string_view utf8);

    // --- widgets (inside a frame) ---------------------------------------------------------
    // A borderless, self-sizing tool window at the top-left corner with its spacing and font
    // at scale; every BeginPanel is closed by one EndPanel.
    static void BeginPanel(const char* name, float scale);
    static void EndPanel();
    // The ImGui widget of that name; the rectangle it took is kept under its label.
    bool Button(const char* label);
    // A line of plain text.
    static void Text(std::string_view text);
    bool Selectable(const char* label, bool selected, Vec2 size = {0, 0});
    bool Checkbox(const char* label, bool& value);
    bool InputText(const char* label, std::string& value);
    // True when a step button changed the value or Enter confirmed a typed one.
    bool InputInt(const char* label, int& value);
    // Whether the last widget lost focus after its value was edited (one undo step per edit).
    static bool ItemDeactivatedAfterEdit();
    // Rectangle (ImGui points, y down, x/y the top-left corner) of a labelled widget as drawn
    // in the last finished frame; none when it was not drawn then.
    const Rect* ItemRect(std::string_view label) const;
    // The centre of that rectangle, for tests that click it.
    bool ItemCenter(std::string_view label, Vec2& center) const;

private:
    DebugGui() = default;
    void MakeCurrent() const;
    void Record(const char* label);

    ImGuiContext* m_Context = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    bool m_FrameOpen = false;
    std::vector<KeyPress> m_PendingKeys;
    std::vector<KeyPress> m_FrameKeys;
    std::unordered_map<std::string, Rect> m_Rects; // last finished frame
    std::unordered_map<std::string, Rect> m_NextRects; // the frame being built
};

} // namespace engine
