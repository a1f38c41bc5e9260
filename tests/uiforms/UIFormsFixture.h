// A scene with the UI system and the UI root (UIManager, UIFormContent canvas, groups Normal
// with BaseOrder 5 and Top with 100) from tests/data/ui, whose store holds the test forms.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "UI/UIForm.h"
#include "UI/UIGroup.h"
#include "UI/UIManager.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"

namespace uiforms {

inline std::filesystem::path TestResources() { return std::filesystem::path(REFRACT_TEST_DATA_DIR) / "ui/Resources"; }

// Records its lifecycle in a shared log: "<Label>:init", "open", "close", "depth <n>".
class RecordingForm : public UIForm {
    REFRACT_COMPONENT("Test.RecordingForm")
public:
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }
    std::string Label;
    int Inits = 0, Opens = 0, Closes = 0;
    void Reflect(engine::FieldVisitor& v) override { v.Field("Label", Label); }
    void OnInit(void* d) override
    {
        UIForm::OnInit(d);
        ++Inits;
        Log().push_back(Label + ":init");
    }
    void OnOpen(void* d) override
    {
        UIForm::OnOpen(d);
        ++Opens;
        Log().push_back(Label + ":open");
    }
    void OnClose(void* d) override
    {
        UIForm::OnClose(d);
        ++Closes;
        Log().push_back(Label + ":close");
    }
    void OnDepthChanged(int depth) override
    {
        UIForm::OnDepthChanged(depth);
        Log().push_back(Label + ":depth " + std::to_string(depth));
    }
};

struct UIFormsScene {
    engine::ResourceStore store{TestResources()};
    engine::Scene scene;
    engine::UISystem& ui;
    UIManager* manager = nullptr;

    UIFormsScene() : ui(scene.AddSystem<engine::UISystem>())
    {
        RecordingForm::Log().clear();
        ui.SetScreenSize({800, 600});
        ui.SetReferenceResolution({800, 600});
        auto root = store.LoadTemplate("Prefab/UIRoot");
        engine::GameObject* go = scene.Instantiate(*root);
        manager = go->GetComponent<UIManager>();
        manager->SetResourceStore(&store);
    }

    // Frames of real time `dt` each, for `seconds`.
    void Run(float seconds, float dt = 0.02f)
    {
        for (float t = 0; t < seconds - 1e-6f; t += dt) scene.Frame(dt);
    }
};

} // namespace uiforms
