// The UI system: screen size, safe area and UI scale; layout of every canvas; the draw list of
// canvas layers; pointer hit-testing and delivery of pointer notifications.
//
// Frame: BeginFrame takes the screen size from the render system's output, LateFrame lays out
// every root canvas (after behaviours moved things; not in a frame left undrawn, whose layout
// nothing would see), Draw collects the layers in sorting order
// and draws them over the world. Add this system after the RenderSystem.
//
// Pointer input comes in as SDL events (HandleEvent, from the app's event loop) or through
// the programmatic PointerDown / PointerMove / PointerUp / Scroll (tests, scripted runs);
// both are processed at once, against the current layout. Delivery follows common UI
// toolkits:
//   enter / exit   to each object that joins / leaves the chain from the hit object up to the
//                  root (child first)
//   down           from the hit object up through its ancestors, to every enabled component,
//                  stopping after the object on which a receiver set `used`
//   up             to the objects that received the down
//   click          on release without a drag, to those of them still under the pointer
//   begin drag / drag / end drag   once the pointer moved DragThreshold pixels from the
//                  press, bubbling from the pressed object like down
//   move           to each object of that chain whenever the pointer moves over it
//   scroll         bubbling from the object under the pointer
// Touches enter on press and exit on release; the mouse hovers.
//
// "Over the UI" for gesture filters: a point is over the UI when the hit test finds an
// element; a pointer is over the UI while it hovers an element, and a press that began over
// an element stays over the UI until it is released, wherever it moves.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/scene/Handle.h"
#include "engine/scene/PointerEventData.h"
#include "engine/scene/SceneSystem.h"

union SDL_Event;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Renderer;

// One drawn element: corners in screen pixels (y down: lower-left, upper-left, upper-right,
// lower-right of the element) and its colour with the group alpha applied.
struct UIDrawItem {
    const Graphic* graphic = nullptr;
    Vec2 corners[4];
    Rgba color{};
};

// A canvas layer: its draw items are in [first, first + count) of the item list.
struct UIDrawLayer {
    const Canvas* canvas = nullptr;
    int sortingOrder = 0;
    std::size_t first = 0;
    std::size_t count = 0;
};

class UISystem : public SceneSystem {
public:
    static constexpr float DragThreshold = 10.0f;
    static constexpr int MousePointerId = -1;

    UISystem();
    ~UISystem() override;

    // --- screen ---------------------------------------------------------------------------
    // Pixels. Follows the renderer's output size while a renderer is attached.
    Vec2 ScreenSize() const { return m_ScreenSize; }
    void SetScreenSize(Vec2 size);
    // Pixels, origin at the screen's lower-left corner (the convention of anchors). The
    // full screen unless the platform layer reported a safe area (SDL 2 has no query for
    // it; the app hands in what the platform reports, tests set it).
    Rect SafeArea() const;
    void SetSafeArea(Rect area)
    {
        m_SafeArea = area;
        m_HasSafeArea = true;
    }
    void ClearSafeArea() { m_HasSafeArea = false; }
    // UI scale from the screen size against the reference resolution: the geometric blend
    // of the width and height ratios (MatchWidthOrHeight 0 = width only, 1 = height only).
    Vec2 ReferenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(Vec2 size) { m_ReferenceResolution = size; }
    void SetMatchWidthOrHeight(float match) { m_Match = match; }
    float UIScale() const;

    // Screen point (y down) to UI world space (y up) and back.
    Vec2 ScreenToWorld(Vec2 screen) const { return {screen.x, m_ScreenSize.y - screen.y}; }
    Vec2 WorldToScreen(Vec2 world) const { return {world.x, m_ScreenSize.y - world.y}; }

    // --- input ----------------------------------------------------------------------------
    // Mouse (not the mouse events SDL makes from touches), touch, wheel and window-size
    // events; true when the event was one of those.
    bool HandleEvent(const SDL_Event& event);
    void PointerDown(int pointerId, Vec2 screen, int button = 0);
    void PointerMove(int pointerId, Vec2 screen);
    void PointerUp(int pointerId, Vec2 screen);
    void Scroll(Vec2 screen, Vec2 delta);

    // The top element's object under a screen point, or null.
    GameObject* Raycast(Vec2 screen);
    bool IsPointerOverUI(Vec2 screen) { return Raycast(screen) != nullptr; }
    bool IsPointerOverUI(int pointerId) const;
    bool IsPointerDown(int pointerId) const;

    // --- layout and drawing ---------------------------------------------------------------
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    // Places every root canvas over the screen and lays out its tree.
    void UpdateLayout();
    // Lays out and collects the layers, bottom first; valid until the next call.
    void CollectDrawList();
    const std::vector<UIDrawLayer>& Layers() const { return m_Layers; }
    const std::vector<UIDrawItem>& Items() const { return m_Items; }

    // Lays out, collects and draws every layer through a renderer (screen pixels). Label
    // pictures are uploaded once per change and kept as textures of that renderer, so the
    // renderer must outlive this system or be released from it first (ReleaseTextures).
    void DrawTo(Renderer& renderer);
    void ReleaseTextures();
    // Label textures currently kept.
    std::size_t TextTextureCount() const { return m_TextTextures.size(); }
    // Label pictures uploaded since the system was made.
    std::uint64_t TextUploads() const { return m_TextUploads; }

    // Follows the render system's output size, when there is one.
    void BeginFrame(Scene& scene) override;
    void LateFrame(Scene& scene) override;
    // Draws after the world through the scene's RenderSystem, when there is one.
    void Draw(Scene& scene) override;

private:
    struct PointerState {
        int id = 0;
        bool down = false;
        bool dragging = false;
        bool pressedOverUI = false;
        Vec2 position{};
        Vec2 pressPosition{};
        std::vector<Handle<GameObject>> hover;
        std::vector<Handle<GameObject>> press;
        std::vector<Handle<GameObject>> drag;
    };

    void PlaceRootCanvas(Canvas& canvas, float scale);
    PointerState& State(int pointerId);
    const PointerState* FindState(int pointerId) const;
    void UpdateHover(PointerState& state, GameObject* hit, PointerEventData& data);
    void ExitAll(PointerState& state, PointerEventData& data);
    PointerEventData MakeData(const PointerState& state, Vec2 delta) const;
    void Collect(bool forHitTest);
    void CollectTree(GameObject& object, std::size_t layer, float alpha, bool blocks, bool forHitTest);
    int FingerSlot(std::int64_t fingerId, bool create);

    Vec2 m_ScreenSize{1280.0f, 720.0f};
    Vec2 m_ReferenceResolution{1280.0f, 720.0f};
    float m_Match = 0.5f;
    Rect m_SafeArea{};
    bool m_HasSafeArea = false;
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::uint64_t lastFrame = 0;
    };
    const SDL_Renderer* m_TextureOwner = nullptr;
    std::unordered_map<std::int32_t, TextTexture> m_TextTextures;
    std::uint64_t m_DrawFrame = 0;
    std::uint64_t m_TextUploads = 0;

    std::vector<Handle<Canvas>> m_Canvases;
    std::vector<UIDrawLayer> m_Layers;
    std::vector<UIDrawItem> m_Items;
    // Per item: whether it takes pointer input (raycast target, groups block, layer has a
    // raycaster).
    std::vector<bool> m_ItemHits;
    std::vector<PointerState> m_Pointers;
    // SDL finger ids by pointer slot (-1 free); slots are the pointer ids of touches.
    std::vector<std::int64_t> m_Fingers;
    std::vector<Handle<GameObject>> m_HoverScratch;
    struct PendingLayer {
        Canvas* canvas;
        float alpha;
        bool blocks;
        float scale;
    };
    std::vector<PendingLayer> m_Pending;
    float m_CollectScale = 1.0f;
    bool m_CollectRaycaster = false;
};

} // namespace engine
