// The level list: one button per text resource of "Config/Map", in the order the resource
// store lists them, labelled from "0". A button hands its level's text to the game controller
// and enters the game; the level is picked by the button's place among the content's
// children, so the content holds the level buttons only. The close button fades the list out.
#pragma once

#include <vector>

#include "Play/LevelRecords.h"
#include "UI/BindComponent/SelectLevelForm.BindComponents.h"
#include "UI/UIForm.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/ComponentRegistry.h"

class SelectLevelForm : public UIForm {
    REFRACT_COMPONENT("SelectLevelForm")
    REFRACT_BIND_COMPONENTS_SelectLevelForm public : static constexpr const char* LevelFolder = "Config/Map";

    void OnInit(void* userData) override;
    void OnClick(engine::GameObject* button);

    const std::vector<engine::TextAsset>& Levels() const { return m_TextAssets; }

private:
    void OnCloseClick() { Close(true); }
    // The level's best run (wave, kills, date) under its button.
    void AddRecordNote(engine::GameObject& button, const LevelRecords::Record& record);

    std::vector<engine::TextAsset> m_TextAssets;
};
