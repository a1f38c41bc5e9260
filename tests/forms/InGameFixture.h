// A level entered through the entry with the in-game form open, and ways to reach its controls,
// its palette entries and a free tile in the middle of the map.
#pragma once

#include <string>

#include "FormsFixture.h"
#include "UI/BuildMenu.h"
#include "UI/Component/CommonButton.h"
#include "UI/Component/CommonToggle.h"
#include "UI/Form/InGameForm.h"
#include "UI/Item/SelectionItem.h"
#include "engine/ui/Text.h"

namespace forms {

class InGame : public FormsWorld {
protected:
    void SetUp() override
    {
        FormsWorld::SetUp();
        EnterLevel();
        form = Find<InGameForm>(UIFormId::InGameForm);
        ASSERT_NE(form, nullptr);
        menu = form->GetBuildMenu();
        ASSERT_NE(menu, nullptr);
    }

    engine::GameObject& Control(const char* path) const
    {
        engine::Transform* t = form->GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->GetGameObject();
    }
    CommonToggle& Toggle(const char* name) const
    {
        return *Control((std::string("SafeArea/Controls/") + name).c_str()).GetComponent<CommonToggle>();
    }
    CommonToggle& Demolish() const { return *menu->DestroyToggle; }
    CommonButton& DirectionButton() const { return *menu->DirectionBtn; }
    std::string Label(const char* name) const
    {
        return Control((std::string("SafeArea/Stats/") + name).c_str()).GetComponent<engine::Text>()->GetText();
    }
    float TimeScale() { return scene.GetTime().TimeScale(); }

    SelectionItem* Entry(std::int32_t id) const
    {
        for (SelectionItem* item : menu->Selections())
            if (item->BuildingId == id) return item;
        return nullptr;
    }
    // The empty ground tile nearest the middle of the level (clear of the HUD at the edges).
    Core::Tile* EmptyTile() const
    {
        return MiddleTile([](const Core::Tile& tile) {
            return tile.ConentType() == Core::TileContentType::Empty && GameLogic::BuildingAt(tile) == nullptr;
        });
    }
    // The tile nearest the middle of the level that `fits`.
    template <class Fits>
    Core::Tile* MiddleTile(Fits fits) const
    {
        Core::Tilemap& map = *GameEntry::Tilemap();
        Core::Tile* best = nullptr;
        float bestDistance = 0.0f;
        for (std::int32_t i = 0; i < map.Width() * map.Height(); ++i) {
            Core::Tile* tile = map.Tile(i);
            if (!fits(*tile)) continue;
            const float dx = static_cast<float>(tile->X()) - static_cast<float>(map.Width()) / 2.0f;
            const float dy = static_cast<float>(tile->Y()) - static_cast<float>(map.Height()) / 2.0f;
            if (best == nullptr || dx * dx + dy * dy < bestDistance) {
                best = tile;
                bestDistance = dx * dx + dy * dy;
            }
        }
        return best;
    }

    InGameForm* form = nullptr;
    BuildMenu* menu = nullptr;
};

} // namespace forms
