/*
 * Fills a palette from the building catalogue and keeps the player's choice in three places: the
 * selected entry, the demolish toggle and the direction. Awake empties the list and subscribes to
 * the two controls, then Start creates the entries and subscribes to each, so Awake has to come
 * first. The click and toggle handlers each clear the other mode, which keeps selecting and
 * demolishing apart. LateUpdate brings the panel height and the dimming up to date.
 */
#include "UI/BuildMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Constant/Game.h"
#include "Core/Extension.h"
#include "Core/GameLogic.h"
#include "Manager/Localization/Localization.h"
#include "UI/Component/CommonButton.h"
#include "UI/Component/CommonToggle.h"
#include "UI/Item/SelectionItem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

REFRACT_REGISTER_COMPONENT(BuildMenu)

namespace {
// The panel never gets lower than the tool column (two buttons and the margins).
constexpr float MinPanelHeight = 176.0f;
} // namespace

void BuildMenu::Reflect(engine::FieldVisitor& v)
{
    v.Field("Content", Content);
    v.Field("DirectionBtn", DirectionBtn);
    v.Field("DestroyToggle", DestroyToggle);
}

void BuildMenu::Awake()
{
    m_Selections.clear();
    if (CommonButton* button = DirectionBtn.Get())
        button->OnClick.Subscribe(engine::Delegate<void()>::Bind<&BuildMenu::OnDirectionClick>(this));
    if (CommonToggle* toggle = DestroyToggle.Get())
        toggle->OnValueChanged.Subscribe(engine::Delegate<void(bool)>::Bind<&BuildMenu::OnDestroyValueChanged>(this));
    m_Direction = Core::Direction::Left;
    TurnDirectionBtn();
}

void BuildMenu::Start()
{
    // A menu without its palette rectangle (the registry's stand-alone object) lists nothing.
    if (!Content) return;
    for (const auto& entry : Constant::Game::BuildingDataDic) {
        const Core::BuildingData& data = *entry;
        const auto& skipped = Constant::Game::CreatorBuildingList;
        if (std::find(skipped.begin(), skipped.end(), data.Id) != skipped.end()) continue;
        SelectionItem* item = CreateSelectionItem();
        // One failed creation ends the whole fill; entries already listed stay, and LateUpdate
        // still fits and dims them.
        if (item == nullptr) return;
        item->OnClick.Subscribe(engine::Delegate<void(SelectionItem*)>::Bind<&BuildMenu::OnClickSelection>(this));
        item->OnDescribe.Subscribe(engine::Delegate<void(SelectionItem*)>::Bind<&BuildMenu::ShowTip>(this));
        item->ShowBuilding(data, std::to_string(data.Cost));
        // A name per building, so a script can press an entry by its object path.
        item->GetGameObject().SetName("Selection" + std::to_string(data.Id));
        m_Selections.emplace_back(item);
    }
    FitPanel();
    DimUnaffordable();
}

void BuildMenu::LateUpdate()
{
    FitPanel();
    DimUnaffordable();
}

// The comparison is strict, so with 50 mana an entry costing 50 stays lit and one costing 51 is
// dimmed. An id missing from the catalogue leaves the entry as it was. OnClickSelection does not
// look at mana.
void BuildMenu::DimUnaffordable()
{
    const std::int32_t mana = GameLogic::Mana();
    for (const auto& handle : m_Selections)
        if (SelectionItem* item = handle.Get())
            if (const Core::BuildingData* data = Constant::Game::BuildingDataDic.Find(item->BuildingId))
                item->SetDimmed(mana < data->Cost);
}

SelectionItem* BuildMenu::CreateSelectionItem() { return SelectionItem::Create(GetScene(), Content.Get()); }

bool BuildMenu::IsSelecting() const { return m_CurSelection.Get() != nullptr; }
SelectionItem* BuildMenu::CurSelection() const { return m_CurSelection.Get(); }

bool BuildMenu::IsDestroying() const
{
    const CommonToggle* toggle = DestroyToggle.Get();
    return toggle != nullptr && toggle->IsOn();
}

std::int32_t BuildMenu::BuildingId() const
{
    const SelectionItem* item = m_CurSelection.Get();
    return item != nullptr ? item->BuildingId : -1;
}

// Handles that no longer resolve are skipped, so the result can be shorter than m_Selections.
std::vector<SelectionItem*> BuildMenu::Selections() const
{
    std::vector<SelectionItem*> out;
    for (const auto& handle : m_Selections)
        if (SelectionItem* item = handle.Get()) out.push_back(item);
    return out;
}

namespace {
// Writes *panel only when the child named "Tip" exists, so a returned label guarantees a panel and
// callers need to test just the label.
engine::Text* TipLabel(const engine::GameObject& menu, engine::GameObject** panel)
{
    const engine::Transform* tip = menu.GetTransform().Find("Tip");
    if (tip == nullptr) return nullptr;
    *panel = &tip->GetGameObject();
    return tip->GetGameObject().GetComponentInChildren<engine::Text>(true);
}
} // namespace

void BuildMenu::ShowTip(SelectionItem* item)
{
    engine::GameObject* panel = nullptr;
    engine::Text* label = TipLabel(GetGameObject(), &panel);
    if (label == nullptr) return;
    const Core::BuildingData* data = item != nullptr ? Constant::Game::BuildingDataDic.Find(item->BuildingId) : nullptr;
    // An entry whose id is not in the catalogue hides the tip just as a null entry does.
    if (data == nullptr) {
        panel->SetActive(false);
        label->SetText("");
        return;
    }
    // The texts live in the language tables ("Building<id>.Name", "Building<id>.Description"):
    // the catalogue's own text is what run journals check, so it stays as it is.
    const std::string key = "Building" + std::to_string(data->Id);
    // A missing name falls back to the catalogue, while a missing description becomes empty and
    // the tip then shows the name alone.
    const std::string& name = Localization::Has(key + ".Name") ? Localization::Get(key + ".Name") : data->Name;
    const std::string description = Localization::Has(key + ".Description") ? Localization::Get(key + ".Description") : "";
    label->SetText(description.empty() ? "<b>" + name + "</b>" : "<b>" + name + "</b>  " + description);
    panel->SetActive(true);
}

std::string BuildMenu::TipText() const
{
    engine::GameObject* panel = nullptr;
    const engine::Text* label = TipLabel(GetGameObject(), &panel);
    return label != nullptr && panel->ActiveSelf() ? label->GetText() : std::string();
}

void BuildMenu::ResetState()
{
    if (SelectionItem* current = m_CurSelection.Get()) {
        current->SetSelect(false);
        m_CurSelection.Reset();
    }
    // The callback brings false to OnDestroyValueChanged, which returns at once.
    if (CommonToggle* toggle = DestroyToggle.Get()) toggle->SetIsOn(false, true);
}

void BuildMenu::OnDirectionClick()
{
    m_Direction = NextDirection(m_Direction);
    TurnDirectionBtn();
}

// Adds 2 to the enum's value and wraps past 8: 6 becomes 8, while 8 would become 10 and so gives
// Up. The values in Core::Direction have to keep this spacing for the turn to work.
Core::Direction BuildMenu::NextDirection(Core::Direction direction)
{
    const int next = static_cast<int>(direction) + 2;
    return next > 8 ? Core::Direction::Up : static_cast<Core::Direction>(next);
}

void BuildMenu::OnClickSelection(SelectionItem* item)
{
    if (item == nullptr) return;
    // Only entries that Start listed may become the selection; the check comes before any state is
    // changed.
    const bool listed = std::any_of(
        m_Selections.begin(), m_Selections.end(), [item](const engine::Handle<SelectionItem>& h) { return h.Get() == item; });
    if (!listed) {
        engine::Log::Error("Can not find item in List.");
        return;
    }
    // Switching demolishing off sends false to OnDestroyValueChanged, which leaves m_CurSelection
    // alone, so the previous entry can still be read below.
    if (CommonToggle* toggle = DestroyToggle.Get()) toggle->SetIsOn(false, true);
    SelectionItem* current = m_CurSelection.Get();
    if (current != nullptr) current->SetSelect(false);
    // The pressed entry was the selected one and has just lost its highlight, so only the handle
    // is left to clear. The direction and its button stay as they were.
    if (current == item) {
        m_CurSelection.Reset();
        return;
    }
    m_CurSelection = item;
    item->SetSelect(true);
    const Core::BuildingData* data = Constant::Game::BuildingDataDic.Find(item->BuildingId);
    CommonButton* button = DirectionBtn.Get();
    // A building not found in the catalogue is treated as one that cannot be turned.
    if (data != nullptr && data->Rotable) {
        if (button != nullptr) button->GetGameObject().SetActive(true);
        m_Direction = Core::Direction::Left;
        TurnDirectionBtn();
    } else {
        if (button != nullptr) button->GetGameObject().SetActive(false);
        m_Direction = Core::Direction::None;
    }
}

void BuildMenu::OnDestroyValueChanged(bool value)
{
    // False also arrives when OnClickSelection or ResetState switches the toggle off; only
    // switching on has a selection to clear.
    if (!value) return;
    if (SelectionItem* current = m_CurSelection.Get()) {
        current->SetSelect(false);
        m_CurSelection.Reset();
    }
}

// The button does not follow m_Direction by itself, so this has to be called after a change that
// should be visible.
void BuildMenu::TurnDirectionBtn()
{
    if (CommonButton* button = DirectionBtn.Get()) button->GetTransform().SetRotation(Core::Extension::ToDegree(m_Direction));
}

void BuildMenu::FitPanel()
{
    engine::RectTransform* content = Content.Get();
    engine::RectTransform* panel = GetGameObject().GetComponent<engine::RectTransform>();
    if (content == nullptr || panel == nullptr) return;
    const engine::GridLayoutGroup* grid = content->GetGameObject().GetComponent<engine::GridLayoutGroup>();
    if (grid == nullptr) return;
    const float width = content->GetRect().width;
    const std::size_t count = m_Selections.size();
    // LateUpdate calls this every frame, so the work is skipped until the width or the entry count
    // differs from the last fit. The stored width starts at -1 to let the first fit through. A
    // change of cell size, spacing or padding alone does not cause a new fit.
    if (width == m_FittedWidth && count == m_FittedCount) return;
    m_FittedWidth = width;
    m_FittedCount = count;

    const float innerW = width - static_cast<float>(grid->PaddingLeft + grid->PaddingRight);
    const float step = grid->CellSize.x + grid->Spacing.x;
    // A row of n columns has n - 1 gaps, so one gap is added to the width before dividing by cell
    // plus gap. With an inner width of 320, cells of 100 and gaps of 10, 330 / 110 gives 3
    // columns; 320 / 110 would give 2. A step of zero or less falls back to one column.
    const int columns = std::max(1, step > 0.0f ? static_cast<int>(std::floor((innerW + grid->Spacing.x) / step)) : 1);
    // Rounds up, so a part-filled row counts: 7 entries in 3 columns give (7 + 2) / 3 = 3 rows. An
    // empty palette still gets one.
    const int rows =
        std::max(1, static_cast<int>((count + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns)));
    // Rows also have one gap fewer than their number: 3 rows of 100 with gaps of 10 take 320, plus
    // padding.
    const float gridHeight = static_cast<float>(rows) * grid->CellSize.y + static_cast<float>(rows - 1) * grid->Spacing.y +
        static_cast<float>(grid->PaddingTop + grid->PaddingBottom);
    // The content's own inset inside the panel (its size delta is negative when inset).
    const float inset = -content->SizeDelta().y;
    // A grid of 320 with a size delta of -20 needs a panel of 340; anything under the minimum is
    // raised to it.
    const float height = std::max(MinPanelHeight, gridHeight + inset);
    const engine::Vec2 size = panel->SizeDelta();
    if (size.y != height) panel->SetSizeDelta({size.x, height});
}
