// What the HUD tells the player in words: why a tap was refused (at the tile), what a palette
// entry is (on a hover or a long press), and when the next wave comes with how many enemies;
// through the form and through a script, in either language.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "Constant/Game.h"
#include "Core/LevelFile.h"
#include "Core/WaveSpawner.h"
#include "InGameFixture.h"
#include "Manager/Localization/Localization.h"
#include "Play/HeadlessRunner.h"
#include "UI/RefusalNotice.h"

using namespace forms;
using Language = Localization::Language;

namespace {

class Notice : public InGame {
protected:
    // Resets only the language, since the tests on this fixture set no run override.
    void TearDown() override
    {
        InGame::TearDown();
        Localization::SetLanguage(Language::Chinese);
    }
    // The notice is a component on the HUD form's own object, so it can be read only while that
    // form is open.
    RefusalNotice& Message() const { return *form->GetGameObject().GetComponent<RefusalNotice>(); }
};

} // namespace

TEST_F(Notice, ARefusedTapSaysWhyAtItsTileAndTheMessageGoes)
{
    Core::Tile* free = EmptyTile();
    ASSERT_NE(free, nullptr);
    Core::Tile* road = MiddleTile([](const Core::Tile& t) { return t.ConentType() == Core::TileContentType::Road; });
    ASSERT_NE(road, nullptr);
    // Adds the difference, which may be negative, so the player holds exactly 100 whatever the
    // level gave: from 250 this adds -150.
    GameLogic::AddMana(100 - GameLogic::Mana()); // one launcher
    Press(*Entry(3));
    Tap(TileScreen(free->X(), free->Y()));
    Frames(2);
    ASSERT_NE(GameLogic::BuildingAt(*free), nullptr);
    EXPECT_EQ(Message().Text(), "") << "a build that went ahead says nothing";

    struct Case {
        Core::Tile* tile;
        bool demolish;
        const char* zh;
        const char* en;
    };
    // A second empty tile with no building. The first must be left out because it has just been
    // built on.
    Core::Tile* other = MiddleTile([free](const Core::Tile& t) {
        return &t != free && t.ConentType() == Core::TileContentType::Empty && GameLogic::BuildingAt(t) == nullptr;
    });
    // These rely on the mana being spent. It is short for all of them, yet the built tile and the
    // road give their own reasons, so the ground is judged before the price. The order matters as
    // well: demolishing comes last, and the next language starts by switching back.
    const Case cases[] = {{free, false, "此处已有建筑", "Tile taken"}, {other, false, "法力不足", "Not enough mana"},
        {road, false, "道路和墙上不能建造", "Road or wall"}, {other, true, "这里没有可拆除的建筑", "Nothing to demolish"}};
    for (Language language : {Language::Chinese, Language::English})
        for (const Case& c : cases) {
            Localization::SetLanguage(language);
            // Presses a button only when the mode has to change, since a further press on the
            // active one could switch it off.
            if (c.demolish != menu->IsDestroying()) {
                if (c.demolish)
                    Press(Demolish());
                else
                    Press(*Entry(3));
            }
            Tap(TileScreen(c.tile->X(), c.tile->Y()));
            Frames(2);
            EXPECT_EQ(Message().Text(), language == Language::Chinese ? c.zh : c.en) << c.tile->X() << "," << c.tile->Y();
            // At its tile: the label's centre lies within a tile's height above the tile.
            const engine::Vec2 tile = TileScreen(c.tile->X(), c.tile->Y());
            const engine::Vec2 label = ScreenCenter(form->GetTransform().Find("Notice")->GetGameObject());
            EXPECT_NEAR(label.x, tile.x, 2.0f);
            // Screen y grows downward, so a smaller value is higher up. The next line caps the
            // distance at twice the pixels per unit: with 64 the label's centre may be at most 128
            // pixels above the tile's.
            EXPECT_LT(label.y, tile.y);
            EXPECT_GT(label.y, tile.y - 2.0f * static_cast<float>(GameEntry::Camera()->PPU()));
        }
    // The notice's own lifetime turned into frames at 60 a second, with two to spare.
    Frames(static_cast<int>(RefusalNotice::Seconds * 60) + 2);
    EXPECT_EQ(Message().Text(), "");
}

TEST_F(Notice, AHoverOrALongPressShowsTheEntrysNameAndWhatItDoes)
{
    SelectionItem& fan = *Entry(5);
    const engine::Vec2 at = ScreenCenter(fan.GetGameObject());
    ui->PointerMove(engine::UISystem::MousePointerId, at);
    EXPECT_NE(menu->TipText().find("扇形发射器"), std::string::npos) << menu->TipText();
    // A point off the screen, so the pointer leaves the entry without coming to rest on another.
    ui->PointerMove(engine::UISystem::MousePointerId, {-100, -100});
    EXPECT_EQ(menu->TipText(), "");

    // A finger held half a second shows it too, and lifting it selects nothing.
    ui->PointerDown(3, at);
    Frames(20);
    EXPECT_EQ(menu->TipText(), "");
    // 20 frames are 0.33 s and show nothing yet; 15 more make 0.58 s, past the half second.
    Frames(15);
    EXPECT_NE(menu->TipText().find("扇形发射器"), std::string::npos);
    ui->PointerUp(3, at);
    EXPECT_EQ(menu->TipText(), "");
    EXPECT_FALSE(menu->IsSelecting());
    // A quick tap still selects at once.
    ui->PointerDown(3, at);
    ui->PointerUp(3, at);
    EXPECT_TRUE(menu->IsSelecting());

    Localization::SetLanguage(Language::English);
    // Called directly, so the exact text can be compared without another hover.
    menu->ShowTip(&fan);
    EXPECT_EQ(menu->TipText(), "<b>Fan Launcher</b>  Fires a fan of bullets ahead");
    // Every palette entry has a name and a description in both languages.
    for (Language language : {Language::Chinese, Language::English}) {
        Localization::SetLanguage(language);
        for (SelectionItem* item : menu->Selections()) {
            // The keys are built from the building's number, as in "Building3.Name", so a new
            // building needs two entries in each table.
            const std::string key = "Building" + std::to_string(item->BuildingId);
            EXPECT_TRUE(Localization::Has(key + ".Name") && Localization::Has(key + ".Description")) << key;
        }
    }
}

TEST_F(Notice, BetweenWavesALabelCountsDownToTheNextAndSaysHowManyItBrings)
{
    const Core::WaveSpawner* spawner = GameLogic::WaveSpawner();
    // The level has to begin with a wait before its first wave, or there would be no countdown to
    // read.
    ASSERT_TRUE(spawner->Waiting());
    Frames(1);
    const std::string first = Label("TxtP_NextWave");
    const std::string amount = std::to_string(spawner->Amount());
    // Seconds are rounded up, so 4.2 s left reads as 5 and the label does not reach 0 while time
    // remains.
    EXPECT_EQ(first,
        "下一波 " + std::to_string(static_cast<int>(std::ceil(spawner->SecondsToRelease()))) + " 秒后：" + amount + " 个敌人");
    // 1.5 s is more than one whole second, so the rounded number must have changed.
    Frames(90);
    EXPECT_NE(Label("TxtP_NextWave"), first) << "it counts down";
    // Once the wave is released the label is empty.
    for (int i = 0; i < 600 && spawner->Waiting(); ++i) Frames(1);
    // The label is refreshed once per frame, so it needs one more after the release. The loop
    // above gives up after 600 frames, which keeps a wave that never comes from hanging the test.
    Frames(1);
    EXPECT_EQ(Label("TxtP_NextWave"), "");
}

TEST(NoticeScript, AScriptSeesTheCountdownARefusalAndTheWaveInEitherLanguage)
{
    ScratchDataDir data{"refract_notice"};
    struct Case {
        Language language;
        const char* countdown;
        const char* refusal;
        const char* wave;
    };
    // The countdown is given as a pattern because the seconds depend on when the script looks and
    // the amount on the level.
    const Case cases[] = {{Language::Chinese, "~下一波 [1-5] 秒后：[0-9]+ 个敌人", "道路和墙上不能建造", "第 1 波"},
        {Language::English, "~Next wave in [1-5] s: [0-9]+ enemies", "Road or wall", "Wave 1"}};
    // The spawn tile is no ground to build on.
    const auto text = engine::ResourceStore::Shared().LoadText("Config/Map/Map_1");
    ASSERT_TRUE(text.has_value());
    // Loaded only if no earlier test has done so, and before the level is parsed.
    if (Constant::Game::BuildingDataDic.Count() == 0) Constant::Game::LoadBuildingData();
    const Core::LevelParseResult level = Core::LevelFile::Parse(*text, "Map_1");
    ASSERT_TRUE(level.IsLoadable());
    // -1 means none found, which the assertion after the loop catches. With several spawn points
    // the last one is used.
    int sx = -1, sy = -1;
    for (const Core::TileData& tile : level.Map.Tiles)
        if (tile.ContentType == Core::TileContentType::SpawnPoint) {
            sx = tile.X;
            sy = tile.Y;
        }
    ASSERT_GE(sx, 0);
    for (const Case& c : cases) {
        Localization::SetRunOverride(c.language);
        // The script waits for the loading screen to go, reads the wave and the countdown, and
        // tries to build on the spawn tile, which is refused with the same words as a road. The
        // last line names no text after the path: it waits until the label is empty because the
        // wave has come.
        const HeadlessRunner::Result result = RunScript(data.Path(), "Config/Map/Map_1",
            std::string("waitfor 3 form LoadingForm closed\n") + "expect text InGameForm/SafeArea/Stats/TxtP_Wave " + c.wave +
                "\n" + "expect text InGameForm/SafeArea/Stats/TxtP_NextWave " + c.countdown + "\n" + "build 3 " +
                std::to_string(sx) + " " + std::to_string(sy) + "\n" + "waitfor 1 text InGameForm/Notice " + c.refusal + "\n" +
                "waitfor 8 text InGameForm/SafeArea/Stats/TxtP_NextWave \n");
        ASSERT_TRUE(result.Run.has_value());
        EXPECT_EQ(result.Run->ExpectFailures, 0) << (result.Errors.empty() ? "" : result.Errors.front());
    }
    // There is no fixture here to restore the language, so the test does it itself.
    Localization::SetRunOverride(Language::Chinese);
    Localization::SetLanguage(Language::Chinese);
}
