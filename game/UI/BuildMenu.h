// The building palette of the in-game form: one entry per catalogue building the player may
// build (file order, the level-only heart and wall left out) with its mana cost, a direction
// button for buildings that can be turned, and a demolish toggle.
//
// Modes: idle (nothing selected, demolish off), selecting (an entry selected; taps build it)
// and demolishing (taps demolish). Selecting an entry turns demolishing off, turning
// demolishing on clears the selection, pressing the selected entry again goes back to idle,
// and ResetState (the menu hidden or shown) goes back to idle. Building keeps the selection,
// so one building can be placed on several tiles in turn.
//
// Direction: Left whenever a rotatable building is chosen, None for the others (the button is
// hidden then); every press of the button turns it a quarter turn clockwise.
//
// Entries the player cannot afford with the mana of the moment are dimmed, checked every frame,
// so an entry lights up the frame the mana allows it.
//
// Hovering an entry with the mouse, or holding a finger on it, shows its name and what it does
// in the "Tip" panel above the menu, in the player's language.
//
// Layout: the entries go into Content (a grid); the menu's own rectangle is the panel, and its
// height follows the number of rows the grid needs at the current width, so the palette fits a
// phone held either way and a desktop window alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Direction.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

namespace engine {
class RectTransform;
}
class CommonButton;
class CommonToggle;
class SelectionItem;

class BuildMenu : public engine::Behaviour {
    REFRACT_COMPONENT("BuildMenu")
public:
    // Set in the template.
    engine::Handle<engine::RectTransform> Content;
    engine::Handle<CommonButton> DirectionBtn;
    engine::Handle<CommonToggle> DestroyToggle;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    bool IsDestroying() const;
    bool IsSelecting() const;
    Core::Direction Direction() const { return m_Direction; }
    // The selected entry's building id, or -1.
    std::int32_t BuildingId() const;

    void ResetState();
    // The tip for the entry (its name and description), or no tip for null.
    void ShowTip(SelectionItem* item);
    // The text the tip shows now; empty while it is hidden.
    std::string TipText() const;
    void OnDirectionClick();
    void OnClickSelection(SelectionItem* item);
    void OnDestroyValueChanged(bool value);
    static Core::Direction NextDirection(Core::Direction direction);
    SelectionItem* CreateSelectionItem();

    // The palette entries in order (tests, scripted runs).
    std::vector<SelectionItem*> Selections() const;
    SelectionItem* CurSelection() const;

private:
    void TurnDirectionBtn();
    void DimUnaffordable();
    // Grows or shrinks the panel to the rows the grid needs at its current width.
    void FitPanel();

    std::vector<engine::Handle<SelectionItem>> m_Selections;
    engine::Handle<SelectionItem> m_CurSelection;
    Core::Direction m_Direction = Core::Direction::Left;
    float m_FittedWidth = -1.0f;
    std::size_t m_FittedCount = 0;
};
