/*
 * Converts form ids to names and back; the reverse lookup goes through ToString, so the names are
 * written down once.
 */
#include "UI/UIFormId.h"

std::string ToString(UIFormId id)
{
    switch (id) {
    case UIFormId::None: return "None";
    case UIFormId::MainMenuForm: return "MainMenuForm";
    case UIFormId::InGameForm: return "InGameForm";
    case UIFormId::PauseMenuForm: return "PauseMenuForm";
    case UIFormId::LoadingForm: return "LoadingForm";
    case UIFormId::SelectLevelForm: return "SelectLevelForm";
    case UIFormId::GameOverForm: return "GameOverForm";
    case UIFormId::FloatingTextForm: return "FloatingTextForm";
    case UIFormId::ExhibitionForm: return "ExhibitionForm";
    }
    return std::to_string(static_cast<std::int32_t>(id));
}

UIFormId ToUIFormId(std::string_view name)
{
    // Ids are tried from 1 up, so "None" simply reaches the final return. The bound is the last
    // enumerator and has to move if another is added after it.
    for (std::int32_t id = 1; id <= static_cast<std::int32_t>(UIFormId::ExhibitionForm); ++id)
        if (ToString(static_cast<UIFormId>(id)) == name) return static_cast<UIFormId>(id);
    return UIFormId::None;
}
