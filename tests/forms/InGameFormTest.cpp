// The in-game form and its build menu, driven as a player drives them: presses on the HUD's
// controls through the UI system's pointer, taps and drags on the map through the gestures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Constant/Game.h"
#include "Core/Building/Building.h"
#include "InGameFixture.h"
#include "UI/BuildMenu.h"
#include "UI/Component/CommonButton.h"
#include "UI/Component/CommonToggle.h"
#include "UI/Form/FormText.h"
#include "UI/Form/InGameForm.h"
#include "UI/Form/PauseMenuForm.h"
#include "UI/Item/SelectionItem.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

#include "Manager/CameraController.h"

using namespace forms;

// Leaves the first game both at speed 3 and paused, then enters a second level, which must start
// with neither state. Looking at the time scale alone would not be enough, so the toggles are
// checked too.
TEST_F(InGame, ANewGameStartsAtSpeedOneUnpausedWhateverThePreviousGameUsed)
{
    Press(Toggle("Tog_Play3"));
    Press(Toggle("Tog_Pause"));
    EXPECT_EQ(TimeScale(), 0.0f);
    EnterLevel("Config/Map/Map_2");
    // Toggle() searches below form, which still points at the first level's form, so it is looked
    // up again here. The fixture's menu is not refreshed and must not be used after this point.
    form = Find<InGameForm>(UIFormId::InGameForm);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(Toggle("Tog_Play").IsOn());
    EXPECT_FALSE(Toggle("Tog_Play2").IsOn());
    EXPECT_FALSE(Toggle("Tog_Play3").IsOn());
    EXPECT_FALSE(Toggle("Tog_Pause").IsOn());
}

// The chosen speed and the running time scale are separate values: pausing sets the time scale to
// 0 while the chosen speed is kept. Here 3 is chosen, the pause gives 0, 2 is chosen with the
// scale still 0, and the unpause gives 2.
TEST_F(InGame, SpeedTogglesAreOneRadioGroupAndPauseKeepsTheChosenSpeed)
{
    Press(Toggle("Tog_Play3"));
    EXPECT_EQ(TimeScale(), 3.0f);
    EXPECT_FALSE(Toggle("Tog_Play").IsOn());
    EXPECT_TRUE(Toggle("Tog_Play3").IsOn());

    // Pressing the speed that is on leaves it on, and the speed with it.
    Press(Toggle("Tog_Play3"));
    EXPECT_TRUE(Toggle("Tog_Play3").IsOn());
    EXPECT_EQ(TimeScale(), 3.0f);
    EXPECT_EQ(form->ChosenTimeScale(), 3.0f);

    Press(Toggle("Tog_Pause"));
    EXPECT_EQ(TimeScale(), 0.0f);
    // A speed chosen while paused waits for the unpause.
    Press(Toggle("Tog_Play2"));
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(Toggle("Tog_Play2").IsOn());
    EXPECT_FALSE(Toggle("Tog_Play3").IsOn());
    Press(Toggle("Tog_Pause"));
    EXPECT_EQ(TimeScale(), 2.0f);

    // Counting the toggles that are on catches both a group with two speeds lit and one with none.
    int on = 0;
    for (const char* name : {"Tog_Play", "Tog_Play2", "Tog_Play3"}) on += Toggle(name).IsOn() ? 1 : 0;
    EXPECT_EQ(on, 1);
}

TEST_F(InGame, LabelsShowHitPointsManaAndTheWave)
{
    GameLogic::AddMana(25);
    // The labels are read after a frame has run, so they need not change inside AddMana itself.
    Frames(1);
    EXPECT_EQ(Label("TxtP_Hp"), std::to_string(GameLogic::Hp()));
    EXPECT_EQ(Label("TxtP_Mana"), std::to_string(GameLogic::Mana()));
    ASSERT_NE(GameLogic::WaveSpawner(), nullptr);
    EXPECT_EQ(Label("TxtP_Wave"), "第 " + std::to_string(GameLogic::WaveSpawner()->Wave) + " 波");
    // A fixed two-digit number checks the format itself, whatever wave the level is in.
    EXPECT_EQ(FormText::Format(InGameForm::WaveFormat, 12), "第 12 波");
}

TEST_F(InGame, ThePaletteListsTheCatalogueInFileOrderWithoutHeartAndWall)
{
    std::vector<std::int32_t> expected;
    // Ids 1 and 2 are left out of the expected list, and the rest keep the order in which the
    // dictionary is walked. Comparing whole vectors then catches a wrong order as well as a
    // missing or repeated entry.
    for (const auto& entry : Constant::Game::BuildingDataDic)
        if (entry->Id != 1 && entry->Id != 2) expected.push_back(entry->Id);
    std::vector<std::int32_t> listed;
    for (SelectionItem* item : menu->Selections()) {
        listed.push_back(item->BuildingId);
        EXPECT_EQ(item->ManaText->GetText(), std::to_string(Constant::Game::BuildingDataDic[item->BuildingId].Cost));
        EXPECT_EQ(item->GetTransform().Parent(), &menu->Content->GetTransform());
        // Each entry's object is named by its id, as in Selection3, and the lookup by that name
        // must lead back to the same item. Two entries sharing a name would fail here.
        EXPECT_EQ(menu->Content->GetTransform().Find("Selection" + std::to_string(item->BuildingId)), &item->GetTransform());
    }
    EXPECT_EQ(listed, expected);
    // Two empty lists would compare equal, so the palette must also hold something.
    EXPECT_FALSE(listed.empty());
}

TEST_F(InGame, PressingTheSelectedEntryAgainSelectsNothingAndKeepsTheDirection)
{
    SelectionItem* launcher = Entry(3);
    ASSERT_NE(launcher, nullptr);
    Press(*launcher);
    EXPECT_TRUE(menu->IsSelecting());
    EXPECT_EQ(menu->BuildingId(), 3);
    EXPECT_TRUE(launcher->SelectedIcon->GetGameObject().ActiveSelf());
    Press(DirectionButton());
    // A rotatable entry starts facing Left, so one press of the button gives Up. This differs from
    // the starting direction, which lets the later check tell a kept direction from a reset one.
    EXPECT_EQ(menu->Direction(), Core::Direction::Up);

    Press(*launcher);
    EXPECT_FALSE(menu->IsSelecting());
    // An id of -1 stands for no selection.
    EXPECT_EQ(menu->BuildingId(), -1);
    EXPECT_FALSE(launcher->SelectedIcon->GetGameObject().ActiveSelf());
    EXPECT_EQ(menu->Direction(), Core::Direction::Up);
    EXPECT_TRUE(DirectionButton().GetGameObject().ActiveSelf());
}

TEST_F(InGame, TheDirectionButtonTurnsAQuarterClockwisePerPress)
{
    ASSERT_NE(Entry(3), nullptr);
    Press(*Entry(3));
    EXPECT_EQ(menu->Direction(), Core::Direction::Left);
    EXPECT_FLOAT_EQ(DirectionButton().GetTransform().Rotation(), 180.0f);
    // Each press takes 90 degrees off the button's rotation: from 180 at Left to 90, 0, -90 and
    // then -180, which is the same angle as the 180 listed for Left.
    const std::vector<std::pair<Core::Direction, float>> cycle = {{Core::Direction::Up, 90.0f}, {Core::Direction::Right, 0.0f},
        {Core::Direction::Down, -90.0f}, {Core::Direction::Left, 180.0f}};
    for (const auto& [direction, degrees] : cycle) {
        Press(DirectionButton());
        EXPECT_EQ(menu->Direction(), direction);
        const float r = DirectionButton().GetTransform().Rotation();
        // The remainder compares angles modulo a full turn. A reading of 270 against the expected
        // -90 differs by 360, which gives 0 and passes.
        EXPECT_NEAR(std::remainder(r - degrees, 360.0f), 0.0f, 1e-3f) << r;
    }
    // The button's cycle never passes through a diagonal or None, so their successors are checked
    // on the function directly.
    EXPECT_EQ(BuildMenu::NextDirection(Core::Direction::UpLeft), Core::Direction::Up);
    EXPECT_EQ(BuildMenu::NextDirection(Core::Direction::None), Core::Direction::UpRight);
}

TEST_F(InGame, NonRotatableBuildingsHideTheDirectionButtonAndFaceNone)
{
    // The first non-rotatable and the first rotatable entry of the palette.
    SelectionItem* fixed = nullptr;
    SelectionItem* turning = nullptr;
    for (SelectionItem* item : menu->Selections()) {
        const bool rotable = Constant::Game::BuildingDataDic[item->BuildingId].Rotable;
        if (!rotable && fixed == nullptr) fixed = item;
        if (rotable && turning == nullptr) turning = item;
    }
    // The test needs one entry of each kind; without both it stops here instead of following a
    // null pointer.
    ASSERT_TRUE(fixed && turning);
    Press(*fixed);
    EXPECT_EQ(menu->Direction(), Core::Direction::None);
    EXPECT_FALSE(DirectionButton().GetGameObject().ActiveSelf());

    // Built with the menu's direction: facing None.
    Core::Tile* tile = EmptyTile();
    ASSERT_NE(tile, nullptr);
    // The fixed entry is whichever comes first in the palette, so the mana is raised far enough
    // that its cost should not decide the outcome.
    GameLogic::AddMana(10000);
    Tap(TileScreen(tile->X(), tile->Y()));
    Core::Building* built = GameLogic::BuildingAt(*tile);
    ASSERT_NE(built, nullptr);
    ASSERT_NE(built->BuildingData, nullptr);
    EXPECT_EQ(built->BuildingData->Id, fixed->BuildingId);
    EXPECT_EQ(built->Direction, Core::Direction::None);

    Press(*turning);
    // The None left by the fixed building must not carry over: choosing a rotatable entry goes
    // back to Left and shows the button again.
    EXPECT_EQ(menu->Direction(), Core::Direction::Left);
    EXPECT_TRUE(DirectionButton().GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(DirectionButton().GetTransform().Rotation(), 180.0f);
}

TEST_F(InGame, DemolishModeAndSelectionExcludeEachOtherAndHidingTheMenuClearsBoth)
{
    Press(*Entry(3));
    Press(Demolish());
    EXPECT_TRUE(menu->IsDestroying());
    EXPECT_FALSE(menu->IsSelecting());
    Press(*Entry(3));
    EXPECT_FALSE(menu->IsDestroying());
    EXPECT_TRUE(menu->IsSelecting());

    Press(Demolish());
    ASSERT_TRUE(menu->IsDestroying());
    // This toggle sits under Controls, outside the menu it hides, so the same reference can be
    // pressed again to bring the menu back.
    CommonToggle& expand = Toggle("Tog_Expand");
    Press(expand);
    EXPECT_FALSE(menu->IsDestroying());
    // The toggle's own state is checked beside the menu's mode, since a toggle left lit would show
    // a mode that is no longer active.
    EXPECT_FALSE(Demolish().IsOn());
    EXPECT_FALSE(menu->GetGameObject().ActiveSelf());
    // Half a turn may be reported as 180 or -180, so the sign is dropped.
    EXPECT_NEAR(std::abs(expand.GetTransform().Rotation()), 180.0f, 1e-3f);

    Press(expand);
    EXPECT_TRUE(menu->GetGameObject().ActiveSelf());
    EXPECT_NEAR(expand.GetTransform().Rotation(), 0.0f, 1e-3f);
    EXPECT_FALSE(menu->IsSelecting());
}

TEST_F(InGame, ATapBuildsThenMovesTheMarkerAndADemolishTapRemovesTheBuilding)
{
    Core::Tile* tile = EmptyTile();
    ASSERT_NE(tile, nullptr);
    GameLogic::AddMana(1000);
    // Read after the top-up, so the drop checked below is exactly one building's cost.
    const std::int32_t mana = GameLogic::Mana();
    Press(*Entry(3));
    Tap(TileScreen(tile->X(), tile->Y()));
    ASSERT_NE(GameLogic::BuildingAt(*tile), nullptr);
    EXPECT_EQ(GameLogic::Mana(), mana - Constant::Game::BuildingDataDic[3].Cost);
    engine::GameObject* marker = form->SelectMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->ActiveSelf());
    // A tile's indices are also its world position, so the marker on tile (5, 3) stands at (5, 3).
    EXPECT_NEAR(marker->GetTransform().Position().x, static_cast<float>(tile->X()), 1e-4f);
    EXPECT_NEAR(marker->GetTransform().Position().y, static_cast<float>(tile->Y()), 1e-4f);
    Frames(1);
    EXPECT_EQ(Label("TxtP_Mana"), std::to_string(GameLogic::Mana()));

    // The selection stays: the same building goes on the next tile too.
    EXPECT_TRUE(menu->IsSelecting());

    Press(Demolish());
    Tap(TileScreen(tile->X(), tile->Y()));
    // Destroyed objects go away at the flush, so the tile is read after it.
    scene.FlushDestroyed();
    EXPECT_EQ(GameLogic::BuildingAt(*tile), nullptr);
}

TEST_F(InGame, ATapBesideTheGridHidesTheMarkerAndChangesNothing)
{
    Core::Tile* tile = EmptyTile();
    ASSERT_NE(tile, nullptr);
    Tap(TileScreen(tile->X(), tile->Y()));
    // The marker must be showing first, or finding it hidden at the end would prove nothing.
    ASSERT_TRUE(form->SelectMarker()->ActiveSelf());

    Press(*Entry(3));
    const std::int32_t mana = GameLogic::Mana();
    // A point just off the grid that the screen shows and the HUD leaves free.
    const Core::Tilemap& map = *GameEntry::Tilemap();
    // Tiles are centred on whole coordinates, so the grid runs from -0.5 to its size minus 0.5.
    // With a width of 20 the right edge is at 19.5: the candidate at 20.2 lies 0.7 outside, and
    // the one at -0.8 lies 0.3 outside the left edge.
    const float w = static_cast<float>(map.Width()), h = static_cast<float>(map.Height());
    bool found = false;
    engine::Vec2 beside{};
    for (engine::Vec3 world : {engine::Vec3{w + 0.2f, h / 2, 0}, engine::Vec3{-0.8f, h / 2, 0}, engine::Vec3{w / 2, h + 0.2f, 0},
             engine::Vec3{w / 2, -0.8f, 0}}) {
        const engine::Vec3 p = GameEntry::Camera()->WorldToScreenPoint(world);
        // A candidate off the screen or under the HUD would test something else, so the next side
        // is tried. The upper bounds are exclusive because pixels run from 0 to the size minus 1.
        if (p.x < 0 || p.y < 0 || p.x >= ui->ScreenSize().x || p.y >= ui->ScreenSize().y ||
            ui->IsPointerOverUI(engine::Vec2{p.x, p.y}))
            continue;
        beside = {p.x, p.y};
        found = true;
        break;
    }
    // Without a usable side, beside would still be (0, 0) and the tap would land in a corner.
    ASSERT_TRUE(found);
    Tap(beside);
    EXPECT_FALSE(form->SelectMarker()->ActiveSelf());
    EXPECT_EQ(GameLogic::Mana(), mana);
}

TEST_F(InGame, ATapOnTheHudDoesNotReachTheMap)
{
    // With an entry selected, a tap that got through to a free tile could build and spend mana,
    // and it would show the marker.
    Press(*Entry(3));
    const std::int32_t mana = GameLogic::Mana();
    Tap(ScreenCenter(Toggle("Tog_Play2").GetGameObject()));
    EXPECT_EQ(GameLogic::Mana(), mana);
    EXPECT_FALSE(form->SelectMarker()->ActiveSelf());
}

TEST_F(InGame, ADragPansAgainstTheFingerAndTheMenuButtonOpensThePauseMenu)
{
    CameraController* camera = GameEntry::Camera();
    // Movement is switched on and the position limits are set wide, so that neither holds back the
    // pan being measured.
    camera->CanMoveCamera = true;
    camera->CameraPosBottonLeft = {-100, -100};
    camera->CameraPosUpRight = {100, 100};
    const engine::Vec3 before = camera->GetCamera()->GetTransform().Position();
    form->MoveCamera({100, 50});
    const engine::Vec3 after = camera->GetCamera()->GetTransform().Position();
    // The camera moves opposite to the finger at a hundredth of a unit per pixel: 100 across gives
    // -1.0 and 50 up gives -0.5.
    EXPECT_NEAR(after.x - before.x, -1.0f, 1e-4f);
    EXPECT_NEAR(after.y - before.y, -0.5f, 1e-4f);

    Press(Control("SafeArea/Controls/Btn_Menu"));
    EXPECT_NE(Find<PauseMenuForm>(UIFormId::PauseMenuForm), nullptr);
}

TEST_F(InGame, AnEntryFromAnotherMenuIsRefused)
{
    auto templ = engine::ResourceStore::Shared().LoadTemplate(Constant::Game::SelectionPrefabPath);
    // Made from the same prefab as the menu's own entries but never added to its list, so
    // membership is what decides the refusal.
    SelectionItem* stranger = scene.Instantiate(*templ)->GetComponent<SelectionItem>();
    // The capture has to exist before the click for the message to be caught.
    engine::LogCapture log;
    menu->OnClickSelection(stranger);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can not find item in List."));
    EXPECT_FALSE(menu->IsSelecting());
}

TEST_F(InGame, ClosingTheFormTakesTheMarkerAway)
{
    // The handle turns false once its object is destroyed, so it can still be tested after the
    // flush, where a plain pointer would dangle.
    engine::Handle<engine::GameObject> marker = form->SelectMarker();
    ASSERT_TRUE(marker);
    manager->CloseUIForm(*form);
    scene.FlushDestroyed();
    EXPECT_FALSE(marker);
}

TEST_F(InGame, TheWheelZoomsOverTheMapButNotOverTheHud)
{
    CameraController* camera = GameEntry::Camera();
    ASSERT_NE(camera, nullptr);
    // The pointer is moved before the wheel turns because its position decides whether the map or
    // the HUD is under it; the frame then lets the input be handled.
    auto wheelAt = [&](engine::Vec2 at, int notches) {
        fingers->MouseMove(at);
        fingers->Wheel(notches);
        Frames(1);
    };
    const int before = camera->PPU();
    wheelAt({640, 360}, 1);
    // One notch forward adds 4 pixels per unit.
    EXPECT_EQ(camera->PPU(), before + 4);
    // Over the speed buttons the wheel does nothing to the map.
    wheelAt(ScreenCenter(form->GetGameObject().GetTransform().Find("SafeArea/Controls/Tog_Play")->GetGameObject()), -1);
    // The notch over the HUD goes the other way, so had it reached the camera the value would have
    // dropped from before + 4.
    EXPECT_EQ(camera->PPU(), before + 4);
}
