// A scene with a UI system and one root canvas that takes pointer input, plus helpers to
// build elements and a component that records the pointer notifications it gets.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/PointerEventData.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace uitest {

// Writes each notification as "tag:event" into a log owned by the test. Several recorders can
// share one log, which then shows the order of events across objects. With markUsed set, it also
// claims presses, clicks and drag starts through the event's used flag.
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>* log, std::string tag, bool markUsed = false)
        : m_Log(log), m_Tag(std::move(tag)), m_MarkUsed(markUsed)
    {}
    void OnPointerEnter(engine::PointerEventData&) override { Add("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Add("exit"); }
    void OnPointerDown(engine::PointerEventData& d) override
    {
        Add("down");
        // Combined with the old value, so a recorder that doesn't mark events leaves an earlier
        // claim in place.
        d.used = d.used || m_MarkUsed;
    }
    void OnPointerUp(engine::PointerEventData&) override { Add("up"); }
    void OnPointerClick(engine::PointerEventData& d) override
    {
        Add("click");
        d.used = d.used || m_MarkUsed;
    }
    void OnBeginDrag(engine::PointerEventData& d) override
    {
        Add("begindrag");
        d.used = d.used || m_MarkUsed;
    }
    void OnDrag(engine::PointerEventData&) override { Add("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Add("enddrag"); }
    // The cast drops the fraction towards zero: 1.0 logs "scroll 1", and 0.5 logs "scroll 0".
    void OnScroll(engine::PointerEventData& d) override { Add("scroll " + std::to_string(static_cast<int>(d.scrollDelta.y))); }

private:
    void Add(const std::string& what) { m_Log->push_back(m_Tag + ":" + what); }
    // Not owned; the log must outlive the component.
    std::vector<std::string>* m_Log;
    std::string m_Tag;
    bool m_MarkUsed;
};

struct UIScene {
    engine::Scene scene;
    // Initialised from scene, so scene has to stay declared above it.
    engine::UISystem& ui;
    engine::GameObject* root;

    explicit UIScene(engine::Vec2 screen = {800, 600}) : ui(scene.AddSystem<engine::UISystem>())
    {
        ui.SetScreenSize(screen);
        // Equal to the screen size, so by default one layout unit is one pixel and tests can give
        // pointer positions in layout numbers.
        ui.SetReferenceResolution(screen);
        // The root canvas has no parent and uses sorting order 0.
        root = MakeCanvas("Canvas", nullptr, 0);
    }

    engine::GameObject* MakeCanvas(const std::string& name, engine::GameObject* parent, int order, bool raycaster = true)
    {
        engine::GameObject* go = scene.CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
        go->AddComponent<engine::RectTransform>();
        // A nested canvas fills its parent; the root isn't stretched, as it has no parent
        // rectangle.
        if (parent != nullptr) go->GetComponent<engine::RectTransform>()->Stretch();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(order);
        // Only a nested canvas overrides sorting, so that its own order counts instead of its
        // place under the parent.
        canvas->SetOverrideSorting(parent != nullptr);
        if (raycaster) go->AddComponent<engine::GraphicRaycaster>();
        return go;
    }

    // A rectangle anchored at a point of its parent, pivot at its centre.
    engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 position,
        engine::Vec2 size, bool image = true)
    {
        // The parent is dereferenced here, so unlike in MakeCanvas it must not be null.
        engine::GameObject* go = scene.CreateGameObject(name, &parent->GetTransform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        // Both anchors are the same point, so size is the full width and height whatever the
        // parent measures. On the 800 wide root, anchor 0.5 with no offset and width 200 spans x =
        // 300 to 500.
        rect->Set(anchor, anchor, {0.5f, 0.5f}, position, size);
        // Pass false for an object that gets another graphic, such as a text label.
        if (image) go->AddComponent<engine::Image>();
        return go;
    }
};

} // namespace uitest
