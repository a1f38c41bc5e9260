/*
 * Lays root canvases over the screen, gathers their graphics into ordered layers, and turns SDL
 * mouse and finger input into component callbacks. Collect fills the same layer and item lists for
 * drawing and for hit-testing, so a Raycast replaces the list collected for drawing. Pointer
 * events go through Raycast to find the topmost target, then travel from it up its ancestors. Each
 * pointer has a state holding its hover path, press chain and drag chain as handles, because
 * callbacks may destroy objects or add pointers in between.
 */
#include "engine/ui/UISystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Sections: screen and scale · layout · collection of layers · hit-testing · pointer
// delivery · SDL events · frame hooks.

namespace engine {

namespace {
using PointerFn = void (Component::*)(PointerEventData&);

// Every active-and-enabled component of one object.
void Deliver(GameObject& object, PointerFn fn, PointerEventData& data)
{
    const auto& components = object.Components();
    // Goes by index and reads the size again on each pass, so no iterator is held across a
    // callback that may add components.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsActiveAndEnabled()) (c->*fn)(data);
    }
}

// From `start` up through its ancestors, stopping after the object on which a receiver set
// `used`; the objects reached are recorded when `chain` is given.
void Bubble(GameObject& start, PointerFn fn, PointerEventData& data, std::vector<Handle<GameObject>>* chain)
{
    for (Transform* t = &start.GetTransform(); t != nullptr; t = t->Parent()) {
        GameObject& object = t->GetGameObject();
        // Recorded before delivery, so the object that uses the event is the last one in the
        // chain. The caller must pass `used` as false, or the walk ends at the first object.
        if (chain != nullptr) chain->emplace_back(&object);
        Deliver(object, fn, data);
        if (data.used) break;
    }
}

bool Contains(const std::vector<Handle<GameObject>>& list, const Handle<GameObject>& h)
{
    return std::find(list.begin(), list.end(), h) != list.end();
}

} // namespace

UISystem::UISystem()
{
    m_Canvases.reserve(32);
    m_Layers.reserve(32);
    m_Items.reserve(256);
    m_ItemHits.reserve(256);
}

// --- screen and scale ------------------------------------------------------------------------

void UISystem::SetScreenSize(Vec2 size)
{
    // Zero or negative sizes are dropped and the last usable one stays, since UIScale takes
    // logarithms of the size and needs it positive.
    if (size.x > 0 && size.y > 0) m_ScreenSize = size;
}

Rect UISystem::SafeArea() const
{
    if (m_HasSafeArea) return m_SafeArea;
    return {0, 0, m_ScreenSize.x, m_ScreenSize.y};
}

float UISystem::UIScale() const
{
    if (m_ReferenceResolution.x <= 0 || m_ReferenceResolution.y <= 0) return 1.0f;
    const float w = std::log2(m_ScreenSize.x / m_ReferenceResolution.x);
    const float h = std::log2(m_ScreenSize.y / m_ReferenceResolution.y);
    const float match = std::clamp(m_Match, 0.0f, 1.0f);
    // Blends width and height ratios in log space, so doubling and halving weigh the same. With a
    // reference of 1920x1080, a screen of 3840x1080 and match 0.5, w = 1 and h = 0, giving 2^0.5,
    // about 1.41.
    return std::exp2(w + (h - w) * match);
}

// --- layout ----------------------------------------------------------------------------------

void UISystem::RegisterCanvas(Canvas& canvas)
{
    Handle<Canvas> h(&canvas);
    // Registering a canvas twice keeps a single entry, though a root canvas is still placed again.
    if (std::find(m_Canvases.begin(), m_Canvases.end(), h) == m_Canvases.end()) m_Canvases.push_back(h);
    // Placed at once, so elements made before the next frame already lay out over the screen.
    if (canvas.IsRootCanvas()) PlaceRootCanvas(canvas, UIScale());
}

void UISystem::PlaceRootCanvas(Canvas& canvas, float scale)
{
    const float s = canvas.ScaleWithScreen() ? scale : 1.0f;
    Transform& t = canvas.GetTransform();
    if (t.LocalScale() != Vec3{s, s, 1}) t.SetLocalScale({s, s, 1});
    RectTransform* rect = canvas.GetGameObject().GetComponent<RectTransform>();
    if (rect == nullptr) rect = canvas.GetGameObject().AddComponent<RectTransform>();
    // The size is divided by the scale the transform applies, so the canvas covers the screen
    // exactly: 1920 pixels at scale 1.5 are 1280 units.
    rect->SetRaw({0, 0}, {0, 0}, {0, 0}, {0, 0}, {m_ScreenSize.x / s, m_ScreenSize.y / s});
    rect->Apply();
}

void UISystem::UnregisterCanvas(Canvas& canvas)
{
    Handle<Canvas> h(&canvas);
    m_Canvases.erase(std::remove(m_Canvases.begin(), m_Canvases.end(), h), m_Canvases.end());
}

void UISystem::UpdateLayout()
{
    // Expired handles go first, because the loop below uses h.Get() without a null check.
    m_Canvases.erase(
        std::remove_if(m_Canvases.begin(), m_Canvases.end(), [](const Handle<Canvas>& c) { return !c; }), m_Canvases.end());
    const float scale = UIScale();
    for (const Handle<Canvas>& h : m_Canvases) {
        Canvas* canvas = h.Get();
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        PlaceRootCanvas(*canvas, scale);
    }
}

// --- collection of layers --------------------------------------------------------------------

void UISystem::CollectDrawList()
{
    // Collection reads rectangles and transforms, so the layout must be current before it.
    UpdateLayout();
    Collect(false);
}

void UISystem::Collect(bool forHitTest)
{
    m_Layers.clear();
    m_Items.clear();
    m_ItemHits.clear();
    std::vector<PendingLayer>& pending = m_Pending;
    const float scale = UIScale();
    for (const Handle<Canvas>& h : m_Canvases) {
        Canvas* root = h.Get();
        if (root == nullptr || !root->IsActiveAndEnabled() || !root->IsRootCanvas()) continue;
        pending.clear();
        // Serves as a work queue that starts with the root canvas; CollectTree appends nested
        // canvases to it while the loop below runs.
        pending.push_back({root, 1.0f, true, root->ScaleWithScreen() ? scale : 1.0f});
        // Nested canvases that override the order become layers of their own as they are met.
        for (std::size_t p = 0; p < pending.size(); ++p) {
            // A copy, since CollectTree may grow the queue and move its entries while this one is
            // in use.
            const PendingLayer layer = pending[p];
            m_Layers.push_back({layer.canvas, layer.canvas->SortingOrder(), m_Items.size(), 0});
            m_CollectScale = layer.scale;
            const GraphicRaycaster* raycaster = layer.canvas->GetGameObject().GetComponent<GraphicRaycaster>();
            m_CollectRaycaster = raycaster != nullptr && raycaster->Enabled();
            CollectTree(layer.canvas->GetGameObject(), m_Layers.size() - 1, layer.alpha, layer.blocks, forHitTest);
            // The items of a layer are one contiguous range, because nested canvases that sort on
            // their own wait in the queue instead of adding items here.
            m_Layers.back().count = m_Items.size() - m_Layers.back().first;
        }
    }
    // Equal orders keep the order of collection, so a nested canvas stays above its parent on a
    // tie. Only the layers move; their item ranges still index the unsorted item list.
    std::stable_sort(m_Layers.begin(), m_Layers.end(),
        [](const UIDrawLayer& a, const UIDrawLayer& b) { return a.sortingOrder < b.sortingOrder; });
}

// Adds a parent's graphics before those of its children, so later items lie on top, which is the
// order Raycast relies on when it walks backwards.
void UISystem::CollectTree(GameObject& object, std::size_t layer, float alpha, bool blocks, bool forHitTest)
{
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
        // Groups combine down the tree: alpha 0.5 inside 0.8 gives 0.4, and once a group stops
        // blocking raycasts no group below it can turn that on again.
        alpha *= group->Alpha();
        blocks = blocks && group->BlocksRaycasts();
    }
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(components[i].get());
        if (graphic == nullptr || !graphic->IsActiveAndEnabled()) continue;
        UIDrawItem item;
        item.graphic = graphic;
        const RectTransform& rt = graphic->GetRectTransform();
        Rect r = rt.GetRect();
        // Only drawing needs the picture's own box. Hit-testing keeps the layout rectangle, which
        // avoids rendering text just to find a target.
        if (!forHitTest && graphic->GetKind() == Graphic::Kind::Text)
            r = static_cast<Text*>(graphic)->RenderedLocalRect(m_CollectScale);
        const Transform& t = rt.GetTransform();
        const Vec3 local[4] = {
            {r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}};
        for (int k = 0; k < 4; ++k) item.corners[k] = WorldToScreen(t.TransformPoint(local[k]).XY());
        // A label's colour is already in its pixels, so it is drawn white and only the group alpha
        // is applied; other graphics carry their colour here.
        item.color = graphic->GetKind() == Graphic::Kind::Text ? Rgba{1, 1, 1, alpha} : graphic->Color();
        if (graphic->GetKind() != Graphic::Kind::Text) item.color.a *= alpha;
        m_Items.push_back(item);
        // Must grow in step with m_Items, as Raycast reads both with one index.
        m_ItemHits.push_back(m_CollectRaycaster && blocks && graphic->RaycastTarget());
    }
    (void)layer;
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& c = child->GetGameObject();
        if (Canvas* nested = c.GetComponent<Canvas>(); nested != nullptr && nested->Enabled() && nested->OverrideSorting()) {
            // The nested canvas inherits alpha, blocking and scale gathered so far, since its own
            // walk starts at its object and does not see the ancestors.
            if (c.ActiveInHierarchy()) m_Pending.push_back({nested, alpha, blocks, m_CollectScale});
            continue;
        }
        CollectTree(c, layer, alpha, blocks, forHitTest);
    }
}

// --- hit-testing -----------------------------------------------------------------------------

GameObject* UISystem::Raycast(Vec2 screen)
{
    UpdateLayout();
    Collect(true);
    // Runs through layers and items from last to first, so the first match is the topmost one on
    // screen.
    for (std::size_t l = m_Layers.size(); l-- > 0;) {
        const UIDrawLayer& layer = m_Layers[l];
        for (std::size_t i = layer.first + layer.count; i-- > layer.first;) {
            if (!m_ItemHits[i]) continue;
            const Graphic* g = m_Items[i].graphic;
            if (g->GetRectTransform().ContainsScreenPoint(screen)) return &g->GetGameObject();
        }
    }
    return nullptr;
}

bool UISystem::IsPointerOverUI(int pointerId) const
{
    const PointerState* st = FindState(pointerId);
    if (st == nullptr) return false;
    // While the pointer is held, the answer stays what it was at the press: a drag that began on
    // the UI still counts after leaving it, and one begun outside does not count when it crosses
    // the UI.
    if (st->down) return st->pressedOverUI;
    return std::any_of(st->hover.begin(), st->hover.end(), [](const Handle<GameObject>& h) { return bool(h); });
}

bool UISystem::IsPointerDown(int pointerId) const
{
    const PointerState* st = FindState(pointerId);
    return st != nullptr && st->down;
}

// --- pointer delivery ------------------------------------------------------------------------

UISystem::PointerState& UISystem::State(int pointerId)
{
    for (PointerState& st : m_Pointers)
        if (st.id == pointerId) return st;
    // May move the existing states, so a reference from an earlier call must be fetched again
    // after anything that can add a pointer.
    m_Pointers.emplace_back();
    m_Pointers.back().id = pointerId;
    return m_Pointers.back();
}

const UISystem::PointerState* UISystem::FindState(int pointerId) const
{
    for (const PointerState& st : m_Pointers)
        if (st.id == pointerId) return &st;
    return nullptr;
}

PointerEventData UISystem::MakeData(const PointerState& state, Vec2 delta) const
{
    PointerEventData data;
    data.pointerId = state.id;
    data.position = state.position;
    data.pressPosition = state.pressPosition;
    data.delta = delta;
    return data;
}

void UISystem::UpdateHover(PointerState& state, GameObject* hit, PointerEventData& data)
{
    std::vector<Handle<GameObject>>& next = m_HoverScratch;
    next.clear();
    // The hover path is the hit object and all its ancestors. Moving between two children of one
    // parent therefore sends the parent neither exit nor enter.
    for (Transform* t = hit != nullptr ? &hit->GetTransform() : nullptr; t != nullptr; t = t->Parent())
        next.emplace_back(&t->GetGameObject());
    for (const Handle<GameObject>& h : state.hover)
        if (GameObject* o = h.Get(); o != nullptr && !Contains(next, h)) Deliver(*o, &Component::OnPointerExit, data);
    for (const Handle<GameObject>& h : next)
        if (GameObject* o = h.Get(); o != nullptr && !Contains(state.hover, h)) Deliver(*o, &Component::OnPointerEnter, data);
    // Swapped after delivery, so both comparisons above work against the old path; the old
    // vector's storage becomes the scratch for the next call.
    state.hover.swap(next);
}

void UISystem::ExitAll(PointerState& state, PointerEventData& data) { UpdateHover(state, nullptr, data); }

void UISystem::PointerDown(int pointerId, Vec2 screen, int button)
{
    // A second press without a release first finishes the old one, so receivers still get their up
    // event. The state is looked up afresh afterwards because those callbacks may have added
    // pointers.
    if (State(pointerId).down) PointerUp(pointerId, screen);
    PointerState& st = State(pointerId);
    GameObject* hit = Raycast(screen);
    const Vec2 delta = screen - st.position;
    st.position = screen;
    st.pressPosition = screen;
    PointerEventData data = MakeData(st, delta);
    data.button = button;
    UpdateHover(st, hit, data);
    st.down = true;
    st.dragging = false;
    st.pressedOverUI = hit != nullptr;
    st.press.clear();
    st.drag.clear();
    // A press on empty space leaves the pointer down with an empty press chain, so later moves
    // update hover but start no drag.
    if (hit == nullptr) return;
    // Hover receivers may have set the flag, which would stop the bubbling at the first object.
    data.used = false;
    Bubble(*hit, &Component::OnPointerDown, data, &st.press);
}

void UISystem::PointerMove(int pointerId, Vec2 screen)
{
    Vec2 delta;
    {
        PointerState& st = State(pointerId);
        delta = screen - st.position;
        st.position = screen;
        // Negative ids hover without being pressed; ids from 0 up, which FingerSlot hands out,
        // have a hover path only while down.
        if (pointerId < 0 || st.down) {
            PointerEventData data = MakeData(st, delta);
            UpdateHover(st, Raycast(screen), data);
            if (delta != Vec2{}) {
                // A copy: a receiver may press, move or add pointers during delivery.
                const std::vector<Handle<GameObject>> hover = st.hover;
                for (const Handle<GameObject>& h : hover)
                    if (GameObject* o = h.Get()) Deliver(*o, &Component::OnPointerMove, data);
            }
        }
    }
    PointerState& st = State(pointerId);
    if (!st.down || st.press.empty()) return;
    PointerEventData data = MakeData(st, delta);
    // Measured from the press position, not from the last move, so many small steps add up to a
    // drag.
    if (!st.dragging && Vec2::Distance(screen, st.pressPosition) >= DragThreshold) {
        st.dragging = true;
        st.drag.clear();
        // The drag belongs to the object first hit by the press, even if the pointer has left it
        // by now.
        if (GameObject* pressed = st.press.front().Get()) {
            data.used = false;
            Bubble(*pressed, &Component::OnBeginDrag, data, &st.drag);
        }
    }
    // The move that crosses the threshold delivers OnDrag as well, right after OnBeginDrag. Each
    // surviving object in the drag chain gets it, whether or not `used` is set.
    if (st.dragging) {
        data.used = false;
        for (std::size_t i = 0; i < st.drag.size(); ++i)
            if (GameObject* o = st.drag[i].Get()) Deliver(*o, &Component::OnDrag, data);
    }
}

void UISystem::PointerUp(int pointerId, Vec2 screen)
{
    PointerState& probe = State(pointerId);
    if (!probe.down) return;
    // A release at a new place counts as a move first, so hover is current and a jump past the
    // threshold ends as a drag, not a click.
    if (probe.position != screen) PointerMove(pointerId, screen);
    PointerState& st = State(pointerId);
    PointerEventData data = MakeData(st, {});
    // Copies: a receiver may press again (or the state vector may grow) during delivery.
    std::vector<Handle<GameObject>> press;
    press.swap(st.press);
    std::vector<Handle<GameObject>> drag;
    drag.swap(st.drag);
    const bool dragged = st.dragging;
    // Cleared before any callback, so a receiver that presses again starts a new press instead of
    // ending this one a second time.
    st.down = false;
    st.dragging = false;
    for (const Handle<GameObject>& h : press)
        if (GameObject* o = h.Get()) Deliver(*o, &Component::OnPointerUp, data);
    if (!dragged) {
        data.used = false;
        data.clickCount = 1;
        const std::vector<Handle<GameObject>> hover = State(pointerId).hover;
        for (const Handle<GameObject>& h : press) {
            GameObject* o = h.Get();
            // A click needs the object to be both pressed and still under the pointer. Going from
            // the innermost object outwards, it stops at the first receiver that uses it.
            if (o == nullptr || !Contains(hover, h)) continue;
            Deliver(*o, &Component::OnPointerClick, data);
            if (data.used) break;
        }
    } else {
        data.used = false;
        for (const Handle<GameObject>& h : drag)
            if (GameObject* o = h.Get()) Deliver(*o, &Component::OnEndDrag, data);
    }
    PointerState& after = State(pointerId);
    after.pressedOverUI = false;
    // A lifted finger no longer points anywhere, so its hover path is exited, unless a receiver
    // has pressed it again meanwhile.
    if (pointerId >= 0 && !after.down) ExitAll(after, data);
}

void UISystem::Scroll(Vec2 screen, Vec2 delta)
{
    GameObject* hit = Raycast(screen);
    if (hit == nullptr) return;
    PointerEventData data;
    data.pointerId = MousePointerId;
    data.position = screen;
    data.scrollDelta = delta;
    Bubble(*hit, &Component::OnScroll, data, nullptr);
}

// --- SDL events ------------------------------------------------------------------------------

int UISystem::FingerSlot(std::int64_t fingerId, bool create)
{
    // Maps SDL finger ids to small slot numbers used as pointer ids, with -1 marking a free slot.
    // With slots {7, 9}, lifting 7 leaves {-1, 9}, and a new finger 12 takes slot 0 while 9 keeps
    // slot 1.
    for (std::size_t i = 0; i < m_Fingers.size(); ++i)
        if (m_Fingers[i] == fingerId) return static_cast<int>(i);
    if (!create) return -1;
    for (std::size_t i = 0; i < m_Fingers.size(); ++i)
        if (m_Fingers[i] == -1) {
            m_Fingers[i] = fingerId;
            return static_cast<int>(i);
        }
    m_Fingers.push_back(fingerId);
    return static_cast<int>(m_Fingers.size() - 1);
}

bool UISystem::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // SDL also reports touches as mouse events; taking those in would deliver each touch
        // twice.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
        PointerMove(MousePointerId, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
        const Vec2 p{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
        if (event.type == SDL_MOUSEBUTTONDOWN)
            PointerDown(MousePointerId, p);
        else
            PointerUp(MousePointerId, p);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
        // SDL negates the wheel amounts when the direction is flipped, so this restores the usual
        // sign.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        const PointerState* mouse = FindState(MousePointerId);
        // Scrolls at the last known mouse position, or at the origin if no mouse event has come in
        // yet.
        Scroll(mouse != nullptr ? mouse->position : Vec2{},
            {static_cast<float>(event.wheel.x) * flip, static_cast<float>(event.wheel.y) * flip});
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Only a finger-down may claim a slot; a motion or release of an unknown finger is
        // reported as not handled.
        const int slot = FingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (slot < 0) return false;
        // SDL gives touch positions as fractions of the window: 0.5 on a 1920-wide screen is 960.
        const Vec2 p{event.tfinger.x * m_ScreenSize.x, event.tfinger.y * m_ScreenSize.y};
        if (event.type == SDL_FINGERDOWN)
            PointerDown(slot, p);
        else if (event.type == SDL_FINGERMOTION)
            PointerMove(slot, p);
        else {
            PointerUp(slot, p);
            // Freed only after the release is delivered, so no other finger can take the slot
            // while receivers still run.
            m_Fingers[static_cast<std::size_t>(slot)] = -1;
        }
        return true;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SetScreenSize({static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)});
            return true;
        }
        return false;
    default: return false;
    }
}

// --- frame hooks -----------------------------------------------------------------------------

void UISystem::LateFrame(Scene& scene)
{
    // The layout is for the picture and for pointers, which meet only drawn frames.
    if (scene.Drawing()) UpdateLayout();
}

void UISystem::BeginFrame(Scene& scene)
{
    if (const RenderSystem* render = scene.GetSystem<RenderSystem>()) {
        const Renderer& r = render->GetRenderer();
        // The renderer's size replaces the one from window events at the start of each frame.
        SetScreenSize({static_cast<float>(r.Width()), static_cast<float>(r.Height())});
    }
}

void UISystem::Draw(Scene& scene)
{
    if (RenderSystem* render = scene.GetSystem<RenderSystem>()) DrawTo(render->GetRenderer());
}

} // namespace engine
