// The forms around a game: main menu, level list, loading screen, pause menu, game-over
// summary, and the floating-text and exhibition forms.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "Constant/Game.h"
#include "Constant/Setting.h"
#include "EventArgs/DamageEventArgs.h"
#include "EventArgs/EnemyDeadEventArgs.h"
#include "FormsFixture.h"
#include "Manager/Sound/SoundGroup.h"
#include "UI/Component/CommonButton.h"
#include "UI/Component/CommonToggle.h"
#include "UI/Form/ExhibitionForm.h"
#include "UI/Form/FloatingTextForm.h"
#include "UI/Form/FormText.h"
#include "UI/Form/GameOverForm.h"
#include "UI/Form/InGameForm.h"
#include "UI/Form/LoadingForm.h"
#include "UI/Form/MainMenuForm.h"
#include "UI/Form/PauseMenuForm.h"
#include "UI/Form/SelectLevelForm.h"
#include "UI/Item/FloatingText.h"
#include "UI/Item/SelectionItem.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace forms;

namespace {

// Looks up a child by its path and names the path when it isn't found. It uses EXPECT because
// ASSERT can't stand in a function that returns a value.
engine::GameObject& Child(const engine::Component& form, const char* path)
{
    engine::Transform* t = form.GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->GetGameObject();
}
// The text must sit on the named object itself; children are not searched.
std::string TextOf(const engine::Component& form, const char* path)
{
    return Child(form, path).GetComponent<engine::Text>()->GetText();
}

// The settings file as the store writes it: a count, then length-prefixed keys and values.
std::string SettingBytes(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string out;
    const auto n = static_cast<std::uint32_t>(entries.size());
    // The count takes four bytes, lowest first: two entries give 02 00 00 00.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
    for (const auto& [key, value] : entries) {
        // One byte holds the length, enough for the short names and values used here.
        // "SoundVolume" is preceded by 0B and "0.8" by 03.
        out += static_cast<char>(key.size());
        out += key;
        out += static_cast<char>(value.size());
        out += value;
    }
    return out;
}

class Menus : public FormsWorld {
protected:
    std::filesystem::path SettingFile() const { return setting->FilePath(); }
    // Reads the volume the sound group really has, so a test can tell an applied setting from one
    // that was merely stored.
    float GroupVolume(SoundGroupType type) { return scene.FindObjectOfType<SoundManager>()->GetSoundGroup(type).Volume(); }
    // Goes through the HUD's menu button as a player would, so a level must have been entered
    // first. The result is null if no menu opened, which is why the callers assert it.
    PauseMenuForm* OpenPause()
    {
        Press(Child(*Find<InGameForm>(UIFormId::InGameForm), "SafeArea/Controls/Btn_Menu"));
        return Find<PauseMenuForm>(UIFormId::PauseMenuForm);
    }
    CommonToggle& InGameToggle(const char* name)
    {
        return *Child(*Find<InGameForm>(UIFormId::InGameForm), (std::string("SafeArea/Controls/") + name).c_str())
                    .GetComponent<CommonToggle>();
    }
};

} // namespace

TEST(FormText, TimesShowMinutesWithinTheHourAndWholeSeconds)
{
    // 3725 s is 1 h 2 min 5 s, and the hour is dropped, leaving 02:05. 3599.9 giving 59:59 shows
    // that fractions are cut and not rounded, and a negative time counts as zero.
    const std::vector<std::pair<float, std::string>> cases = {
        {3725.0f, "02:05"}, {59.4f, "00:59"}, {0.0f, "00:00"}, {60.0f, "01:00"}, {3599.9f, "59:59"}, {-3.0f, "00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(FormText::FormatTime(seconds), text) << seconds;
    // One argument may fill several places.
    EXPECT_EQ(FormText::Format("{0}/{0}", -4), "-4/-4");
}

TEST_F(Menus, PauseMenuStopsTimeAndGivesBackTheSpeedItFoundWhenItHasFadedOut)
{
    EnterLevel();
    // Double speed, so that giving back the found speed can be told from a plain reset to 1.
    Press(InGameToggle("Tog_Play2"));
    ASSERT_EQ(scene.GetTime().TimeScale(), 2.0f);
    PauseMenuForm* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(scene.GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(pause->SavedTimeScale(), 2.0f);

    Frames(10);
    Press(Child(*pause, "SafeArea/Panel/Btn_Close"));
    Frames(6); // 0.1 s of the 0.3 s fade: still stopped
    EXPECT_EQ(scene.GetTime().TimeScale(), 0.0f);
    // 26 frames since the press are about 0.43 s, past the end of the fade. Game time stands still
    // all the while, so the fade can't depend on it, or the menu would never go away.
    Frames(20);
    EXPECT_EQ(Find<PauseMenuForm>(UIFormId::PauseMenuForm), nullptr);
    EXPECT_EQ(scene.GetTime().TimeScale(), 2.0f);
}

TEST_F(Menus, PauseMenuOpenedWhilePausedLeavesTheGamePaused)
{
    EnterLevel();
    // Triple speed first and then pause: the scale is 0 when the menu opens, and that 0 is what it
    // has to save.
    Press(InGameToggle("Tog_Play3"));
    Press(InGameToggle("Tog_Pause"));
    PauseMenuForm* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->SavedTimeScale(), 0.0f);
    pause->Close(true);
    Frames(30);
    EXPECT_EQ(scene.GetTime().TimeScale(), 0.0f);
    // Releasing the HUD's own pause brings back 3. The speed chosen before the pause has therefore
    // survived the menu, which only ever saw 0.
    Press(InGameToggle("Tog_Pause"));
    EXPECT_EQ(scene.GetTime().TimeScale(), 3.0f);
}

TEST_F(Menus, StoredVolumesEqualToTheSlidersWriteNothing)
{
    EnterLevel();
    // The sliders start full; so do these volumes.
    setting->SetSetting(Constant::Setting::SoundVolume, "1");
    setting->SetSetting(Constant::Setting::MusicVolume, "1");
    // Removed after both values are stored, so a file found later could only come from opening the
    // menu.
    std::filesystem::remove(SettingFile());
    ASSERT_NE(OpenPause(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(SettingFile()));
}

TEST_F(Menus, VolumesAreAppliedToTheGroupsAndSavedOnEveryChange)
{
    EnterLevel();
    // With the old file gone, the bytes read below must have been written by opening the menu.
    std::filesystem::remove(SettingFile());
    PauseMenuForm* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    // The stored defaults differ from the full sliders: applied and stored again.
    EXPECT_FLOAT_EQ(GroupVolume(SoundGroupType::Sound), 0.8f);
    EXPECT_FLOAT_EQ(GroupVolume(SoundGroupType::Music), 0.8f);
    // Compares the whole file, so the order of the entries and the way the number is written are
    // fixed too, not just the values.
    EXPECT_EQ(ReadFile(SettingFile()), SettingBytes({{"SoundVolume", "0.8"}, {"MusicVolume", "0.8"}}));

    // A press at the left quarter of the sound slider.
    engine::GameObject& slider = Child(*pause, "SafeArea/Panel/Slider_Sound");
    engine::Vec3 corners[4];
    // Corners 0 and 2 lie diagonally opposite, so they give the full width and height. With x from
    // 100 to 300 the point below is at 150, halfway up the slider.
    slider.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    const engine::Vec2 at =
        ui->WorldToScreen({corners[0].x + 0.25f * (corners[2].x - corners[0].x), (corners[0].y + corners[2].y) / 2});
    // Down and up at the same point: a press without any drag must move the slider.
    ui->PointerDown(engine::UISystem::MousePointerId, at);
    ui->PointerUp(engine::UISystem::MousePointerId, at);
    // The pointer lands only near a quarter, so the value the slider really took is what the group
    // and the file are compared with.
    const float sound = slider.GetComponent<engine::Slider>()->Value();
    EXPECT_NEAR(sound, 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(GroupVolume(SoundGroupType::Sound), sound);
    EXPECT_EQ(
        ReadFile(SettingFile()), SettingBytes({{"SoundVolume", SettingManager::FormatFloat(sound)}, {"MusicVolume", "0.8"}}));

    // Setting the value from code counts as a change just as a press does: the group and the file
    // follow. The sound entry must keep its earlier value.
    Child(*pause, "SafeArea/Panel/Slider_Music").GetComponent<engine::Slider>()->SetValue(0.5f);
    EXPECT_FLOAT_EQ(GroupVolume(SoundGroupType::Music), 0.5f);
    EXPECT_EQ(
        ReadFile(SettingFile()), SettingBytes({{"SoundVolume", SettingManager::FormatFloat(sound)}, {"MusicVolume", "0.5"}}));
    EXPECT_FLOAT_EQ(setting->GetFloat(Constant::Setting::MusicVolume), 0.5f);
}

TEST_F(Menus, AStoredVolumeThatIsNotANumberStillOpensTheMenu)
{
    EnterLevel();
    setting->SetSetting(Constant::Setting::SoundVolume, "loud");
    // The capture must exist before the menu opens, because opening is what logs the error.
    engine::LogCapture log;
    PauseMenuForm* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Setting SoundVolume is not a number."));
    // Time has stopped, so opening went on past the bad value and did not break off halfway.
    EXPECT_EQ(scene.GetTime().TimeScale(), 0.0f);
}

TEST_F(Menus, TheMainMenuButtonLeavesTheGameAndTheSpeedComesBackAfterTheFade)
{
    EnterLevel();
    PauseMenuForm* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    Press(Child(*pause, "SafeArea/Panel/Btn_MainMenu"));
    EXPECT_EQ(GameLogic::MapName, GameEntry::MenuMapPath);
    // The main menu's background is itself a map that is entered like a level, so the game counts
    // as running after leaving this one.
    EXPECT_TRUE(GameLogic::IsInGame());
    // Closing every form starts the pause menu's fade, and the half second that follows is long
    // enough for it to give the speed back.
    manager->CloseAllUIForm();
    Frames(30);
    EXPECT_EQ(scene.GetTime().TimeScale(), 1.0f);
}

TEST_F(Menus, GameOverShowsTheRunOnceInMinutesAndSeconds)
{
    EnterLevel();
    // A reference to the live state. The numbers are set before the form opens, because opening is
    // when it reads them.
    GameState& state = GameLogic::State();
    state.Wave = 7;
    state.KilledEnemy = 42;
    state.UsedTime = 3725.0f;
    auto* over = Open<GameOverForm>(UIFormId::GameOverForm);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(TextOf(*over, "SafeArea/Panel/TxtP_Wave"), "7");
    EXPECT_EQ(TextOf(*over, "SafeArea/Panel/TxtP_KilledEnemy"), "42");
    EXPECT_EQ(TextOf(*over, "SafeArea/Panel/TxtP_UsedTime"), "02:05");
    // Changed after opening: the form must still show 42, so it may not follow the state from
    // frame to frame.
    state.KilledEnemy = 43;
    Frames(2);
    EXPECT_EQ(TextOf(*over, "SafeArea/Panel/TxtP_KilledEnemy"), "42");

    Press(Child(*over, "SafeArea/Panel/Btn_MainMenu"));
    EXPECT_EQ(GameLogic::MapName, GameEntry::MenuMapPath);
}

TEST_F(Menus, TheLoadingScreenLogsOneLinePerGameStartAndClosesItself)
{
    // One capture spans both starts, so the count has to be 1 after the first and 2 after the
    // second. A start that logged twice, or not at all, would show at once.
    engine::LogCapture log;
    for (int start = 1; start <= 2; ++start) {
        // The entry opens the loading screen on top at depth 100; it closes itself.
        EnterLevel();
        EXPECT_EQ(Find<LoadingForm>(UIFormId::LoadingForm), nullptr);
        // rfind with position 0 matches only at the start of the line, so the measured time after
        // the prefix doesn't matter.
        const auto lines = std::count_if(log.Lines().begin(), log.Lines().end(), [](const engine::LogLine& line) {
            return line.level == engine::LogLevel::Info && line.text.rfind("Loading time: ", 0) == 0;
        });
        EXPECT_EQ(lines, start);
    }
}

TEST_F(Menus, TheLevelListHasOneButtonPerLevelCountedFromZero)
{
    // Clears the forms already open and lets their fades end, so that the main menu opens afresh.
    manager->CloseAllUIForm();
    Frames(30);
    auto* main = Open<MainMenuForm>(UIFormId::MainMenuForm);
    ASSERT_NE(main, nullptr);
    EXPECT_FLOAT_EQ(main->GetCanvasGroup()->Alpha(), 1.0f); // no fade-in
    Press(Child(*main, "SafeArea/Buttons/Btn_Start"));
    auto* list = Find<SelectLevelForm>(UIFormId::SelectLevelForm);
    ASSERT_NE(list, nullptr);
    Frames(30);

    const std::vector<engine::TextAsset> levels = engine::ResourceStore::Shared().LoadAllTexts("Config/Map");
    // Two are needed because the second level is pressed below.
    ASSERT_GE(levels.size(), 2u);
    engine::Transform& content = Child(*list, "SafeArea/Panel/Trans_Content").GetTransform();
    // Asserted, since the loop takes one child per level by index.
    ASSERT_EQ(content.ChildCount(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(content.GetChild(i)->GetGameObject().GetComponentInChildren<engine::Text>()->GetText(), std::to_string(i));

    // Names count from zero like the labels, so "Level1" is the second child.
    ASSERT_EQ(content.Find("Level1"), content.GetChild(1));
    Press(content.GetChild(1)->GetGameObject());
    // The button hands over the path and text of the asset at its own index, so the list must keep
    // the order in which the store returns the levels.
    EXPECT_EQ(GameLogic::MapName, levels[1].path);
    EXPECT_EQ(GameLogic::MapJson, levels[1].text);
    EXPECT_TRUE(GameLogic::IsInGame());
}

TEST_F(Menus, TheLevelListsCloseButtonFadesItOut)
{
    auto* list = Open<SelectLevelForm>(UIFormId::SelectLevelForm);
    ASSERT_NE(list, nullptr);
    Frames(30);
    Press(Child(*list, "SafeArea/Panel/Btn_Close"));
    // 0.1 s into the fade the form must still exist; the 20 frames further on take it past the
    // end.
    Frames(6);
    EXPECT_NE(Find<SelectLevelForm>(UIFormId::SelectLevelForm), nullptr);
    Frames(20);
    EXPECT_EQ(Find<SelectLevelForm>(UIFormId::SelectLevelForm), nullptr);
}

TEST_F(Menus, QuitAsksTheApplicationToEnd)
{
    // The event queue exists only while this subsystem runs. SDL counts the starts, so the
    // matching quit at the end leaves other users of it alone.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    // Drops a quit request left from before, which would otherwise be counted below.
    SDL_FlushEvent(SDL_QUIT);
    auto* main = Open<MainMenuForm>(UIFormId::MainMenuForm);
    ASSERT_NE(main, nullptr);
    Press(Child(*main, "SafeArea/Buttons/Btn_Quit"));
    SDL_PumpEvents();
    // Without a buffer, peeking only counts the matching events and leaves them queued. Exactly
    // one request may be there.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1);
    // Takes the request out again so that no later test finds it.
    SDL_FlushEvent(SDL_QUIT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

namespace {
// The live floating texts of the form, as (text, colour).
std::vector<std::pair<std::string, engine::Rgba>> Texts(FloatingTextForm& form)
{
    std::vector<std::pair<std::string, engine::Rgba>> out;
    engine::Transform& content = *form.GetTransform().Find("Trans_Content");
    for (engine::Transform* child : content.Children()) {
        // A finished text stays among the children as an inactive object waiting for reuse, so
        // only active ones count as shown.
        if (!child->GetGameObject().ActiveSelf()) continue;
        const engine::Text* text = child->GetGameObject().GetComponent<engine::Text>();
        out.emplace_back(text->GetText(), text->Color());
    }
    return out;
}
} // namespace

TEST_F(Menus, HitsAndKillsShowPooledFloatingNumbers)
{
    EnterLevel();
    auto* form = Find<FloatingTextForm>(UIFormId::FloatingTextForm);
    ASSERT_NE(form, nullptr);
    GameEntry::Event().Fire(nullptr, DamageEventArgs::Create(12, {5, 5, 0}));
    GameEntry::Event().Fire(nullptr, EnemyDeadEventArgs::Create(engine::Vec3{6, 5, 0}, 5));
    // The third event carries neither a place nor an amount and must show nothing: three events,
    // two texts.
    GameEntry::Event().Fire(nullptr, EnemyDeadEventArgs::Create(true));
    Frames(1);
    auto texts = Texts(*form);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].first, "12");
    EXPECT_EQ(texts[0].second, (engine::Rgba{1, 1, 1, 1}));
    EXPECT_EQ(texts[1].first, "+ 5");
    // The colour tells the two apart: a hit is white, a kill's gain is cyan.
    EXPECT_EQ(texts[1].second, (engine::Rgba{0, 1, 1, 1}));

    // Gone after half a second of game time, back in the pool; the next one reuses a clone.
    Frames(35);
    // 35 frames are about 0.58 s, just past the half second a text lives.
    EXPECT_TRUE(Texts(*form).empty());
    // Counted while both texts are back in the pool. If the next hit made a new object instead of
    // taking one of them, the count would rise.
    const std::size_t objects = scene.ObjectCount();
    GameEntry::Event().Fire(nullptr, DamageEventArgs::Create(3, {5, 5, 0}));
    Frames(1);
    ASSERT_EQ(Texts(*form).size(), 1u);
    EXPECT_EQ(scene.ObjectCount(), objects);
}

TEST_F(Menus, TheFloatingTextFormStopsListeningWhenClosed)
{
    EnterLevel();
    auto* form = Find<FloatingTextForm>(UIFormId::FloatingTextForm);
    ASSERT_NE(form, nullptr);
    manager->CloseUIForm(*form);
    Frames(1);
    // A closed form would crash or show texts if it still listened.
    GameEntry::Event().Fire(nullptr, DamageEventArgs::Create(9, {5, 5, 0}));
    Frames(1);
    // Looked up by its id again, because the old pointer may not be used once the form is closed.
    EXPECT_EQ(Find<FloatingTextForm>(UIFormId::FloatingTextForm), nullptr);
}

TEST_F(Menus, TheExhibitionListsEveryBuildingAndOpeningItTwiceAddsNothing)
{
    auto* exhibition = Open<ExhibitionForm>(UIFormId::ExhibitionForm);
    ASSERT_NE(exhibition, nullptr);
    // Starts after the first opening, so the error can only come from the second.
    engine::LogCapture log;
    EXPECT_EQ(manager->OpenUIForm(UIFormId::ExhibitionForm, UIGroupId::Normal), exhibition);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UIForm 'ExhibitionForm' already exist."));

    engine::Transform& content = Child(*exhibition, "SafeArea/Panel/Trans_Content").GetTransform();
    // Checked after the second request: if that had filled the list again, there would be more
    // children than buildings.
    ASSERT_EQ(content.ChildCount(), Constant::Game::BuildingDataDic.Count());
    std::size_t i = 0;
    for (const auto& entry : Constant::Game::BuildingDataDic) {
        // Children and buildings are walked in step, so the list must follow the order of the
        // dictionary.
        const SelectionItem* item = content.GetChild(i++)->GetGameObject().GetComponent<SelectionItem>();
        EXPECT_EQ(item->BuildingId, entry->Id);
        // The same item is used in the build palette; here it shows no price, and its frame
        // appears only for a building that has a frame picture.
        EXPECT_EQ(item->ManaText->GetText(), "");
        EXPECT_EQ(item->Frame->Enabled(), !entry->FramePath.empty());
    }
}

TEST_F(Menus, APressThatBeganOnTheLevelListOrOnTheLoadingScreenDoesNothingOnTheMap)
{
    auto* list = Open<SelectLevelForm>(UIFormId::SelectLevelForm);
    ASSERT_NE(list, nullptr);
    Frames(30);
    // One finger on a level button, as the window hands it to the gestures and then the UI:
    // the press enters the level, and its release lands on the new map.
    const engine::Vec2 at = ScreenCenter(Child(*list, "SafeArea/Panel/Trans_Content/Level0"));
    fingers->TouchDown(1, at);
    ui->PointerDown(engine::UISystem::MousePointerId, at);
    // The level starts on the way down, before the finger lifts. That is why the release can meet
    // a map that did not exist when the press began.
    ASSERT_TRUE(GameLogic::IsInGame());
    auto* form = Find<InGameForm>(UIFormId::InGameForm);
    ASSERT_NE(form, nullptr);
    Frames(1);
    fingers->TouchUp(1, at);
    ui->PointerUp(engine::UISystem::MousePointerId, at);
    Frames(1);
    ASSERT_NE(form->SelectMarker(), nullptr);
    EXPECT_FALSE(form->SelectMarker()->ActiveSelf()) << "the press on the list reached the map";
    // The second click of a double click, a few frames later while the list fades out.
    Frames(6);
    // About 0.13 s after the first press, so the list is still fading and covers the map. It must
    // swallow this click too.
    fingers->TouchDown(3, at);
    ui->PointerDown(engine::UISystem::MousePointerId, at);
    Frames(1);
    fingers->TouchUp(3, at);
    ui->PointerUp(engine::UISystem::MousePointerId, at);
    Frames(1);
    EXPECT_FALSE(form->SelectMarker()->ActiveSelf()) << "the second click of a double click reached the map";

    // A touch that begins while the loading screen is up does nothing either.
    GameLogic::MapJson = engine::ResourceStore::Shared().LoadText("Config/Map/Map_1").value();
    GameLogic::MapName = "Config/Map/Map_1";
    // Entered directly, so the loading screen is still up for the next touch. The map's text and
    // name must be set before this call.
    ASSERT_TRUE(GameEntry::OnEnterGame());
    ASSERT_NE(Find<UIForm>(UIFormId::LoadingForm), nullptr);
    // Fetched again, because the earlier pointer belongs to the game that has just been replaced.
    form = Find<InGameForm>(UIFormId::InGameForm);
    const engine::Vec2 tile = TileScreen(9, 5);
    fingers->TouchDown(2, tile);
    Frames(1);
    // The screen closes between touch down and touch up, so the release alone reaches the map and
    // must not count as a tap.
    EXPECT_EQ(Find<UIForm>(UIFormId::LoadingForm), nullptr);
    fingers->TouchUp(2, tile);
    Frames(1);
    EXPECT_FALSE(form->SelectMarker()->ActiveSelf()) << "the press on the loading screen reached the map";
    // The next touch works.
    Tap(tile);
    // The same tile with nothing in front: this shows that the earlier silence was not due to the
    // tile.
    EXPECT_TRUE(form->SelectMarker()->ActiveSelf());
}
