// The forms of the game. The name of each value is also the name of the form's template
// (under "Prefab/UIForm") and of its class.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class UIFormId : std::int32_t {
    None = 0,
    MainMenuForm = 1,
    InGameForm = 2,
    PauseMenuForm = 3,
    LoadingForm = 4,
    SelectLevelForm = 5,
    GameOverForm = 6,
    FloatingTextForm = 7,
    ExhibitionForm = 8,
};

// The value's name ("PauseMenuForm"); the number as text for a value outside the list.
std::string ToString(UIFormId id);

// The form of that name ("PauseMenuForm"); None for any other text.
UIFormId ToUIFormId(std::string_view name);
