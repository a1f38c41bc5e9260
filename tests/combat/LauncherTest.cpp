/*
 * Checks when and in which directions a launcher fires, and when it must hold back. Most tests
 * place a launcher with its own data through Place, then either call Fire for a single volley or
 * run frames so that the cooldown triggers it. Bullets are read back from the scene oldest first,
 * which is the order of firing. Where only the fact of firing matters, the tests compare the next
 * bullet serial, which grows with each bullet shown.
 */
#include "CombatFixture.h"

#include "Core/Building/Launcher.h"
#include "Core/Extension.h"
#include "TestGUI.h"

using combat::CombatWorld;

namespace {

class LauncherWorld : public CombatWorld {
protected:
    // A launcher placed directly (no map view, no mana) at (x, y).
    Core::Launcher* Place(int x, int y, Core::Direction facing, Core::FireMode mode, float cooldown)
    {
        // The bullet flies along x in the launcher's own frame and is turned when fired. Its 30 s
        // of active time keep it from ending during these short tests.
        auto data = std::make_shared<Core::LauncherData>();
        data->Cooldown = cooldown;
        data->BulletId = 1;
        data->FireMode = mode;
        data->BulletData.Speed = {2.0f, 0.0f};
        data->BulletData.ActiveTime = 30.0f;
        data->BulletData.Damage = 1;
        auto entry = std::make_shared<Core::BuildingData>();
        entry->ClassType = "Core.Launcher";
        entry->Data = data;
        // OnInit receives only a raw pointer, so the fixture holds the entry to keep it alive
        // after this function returns.
        entries.push_back(entry);
        engine::GameObject* object = scene.CreateGameObject("Launcher");
        object->GetTransform().SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
        auto* launcher = object->AddComponent<Core::Launcher>();
        launcher->OnInit(Tile(x, y), facing, entry.get(), true);
        return launcher;
    }

    std::vector<float> Angles() const
    {
        std::vector<float> angles;
        for (Core::Bullet* b : Bullets()) angles.push_back(Core::Extension::ToDegree(b->GetBulletData()->Speed));
        return angles;
    }

    std::vector<std::shared_ptr<Core::BuildingData>> entries;
};

using LauncherVolley = LauncherWorld;
using LauncherCooldown = LauncherWorld;

} // namespace

TEST_F(LauncherVolley, EachFireModeFiresItsPatternFromTheLauncher)
{
    using D = Core::Direction;
    using M = Core::FireMode;
    struct Row {
        D facing;
        M mode;
        std::vector<float> angles;
    };
    // Angles are the facing plus the pattern's offsets: Two_8 facing Up gives 90 + 45 and 90 - 45.
    // They wrap at 180, so Three_8 facing Left gives -135 where 225 is meant. None aims like
    // Right, and a mode without a pattern fires nothing.
    const std::vector<Row> table = {
        {D::Right, M::One, {0}},
        {D::Up, M::One, {90}},
        {D::Up, M::Two_8, {135, 45}},
        {D::Right, M::Three_4, {90, 0, -90}},
        {D::Right, M::Three_8, {45, 0, -45}},
        {D::Left, M::Three_8, {-135, 180, 135}},
        {D::None, M::Two_8, {45, -45}},
        {D::Right, static_cast<M>(7), {}},
    };
    for (const Row& row : table) {
        // Entering again for each row clears the previous bullets, so the count below belongs to
        // one volley.
        ASSERT_TRUE(Enter({".....", ".....", "....."}));
        Core::Launcher* launcher = Place(2, 1, row.facing, row.mode, 100.0f);
        launcher->Fire();
        scene.Destroy(&launcher->GetGameObject());
        std::vector<float> angles = Angles();
        ASSERT_EQ(angles.size(), row.angles.size()) << static_cast<int>(row.mode);
        for (std::size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], row.angles[i], 1e-3f);
        for (Core::Bullet* b : Bullets()) EXPECT_EQ(b->GetTransform().Position(), (engine::Vec3{2, 1, 0}));
    }
}

TEST_F(LauncherVolley, EveryBulletGetsItsOwnCopyOfTheTemplate)
{
    ASSERT_TRUE(Enter({".....", ".....", "....."}));
    Core::Launcher* launcher = Place(2, 1, Core::Direction::Right, Core::FireMode::Three_4, 100.0f);
    launcher->Fire();
    std::vector<Core::Bullet*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 3u);
    // Neither the other bullets nor the launcher's template may see this change. The template's
    // speed must also still point along x, although two of the three bullets were turned by 90
    // degrees.
    bullets[0]->AddDamage(50);
    EXPECT_EQ(bullets[1]->GetBulletData()->Damage, 1);
    EXPECT_EQ(launcher->Data()->BulletData.Damage, 1);
    EXPECT_EQ(launcher->Data()->BulletData.Speed, (engine::Vec2{2.0f, 0.0f}));
}

TEST_F(LauncherCooldown, VolleysComeOneCooldownApartWithTheRemainderDropped)
{
    struct Row {
        float cooldown;
        float frame;
        int frames;
        std::vector<int> volleyFrames; // 1-based frame numbers with a volley
    };
    // The timer restarts at 0 after a volley. With cooldown 1.0 and frames of 0.4 s it passes 1.0
    // at frame 3 and drops the extra 0.2; carrying it over would give frames 3, 5 and 8. The
    // values 0.5 and 0.25 are exact in binary, so rounding cannot delay a volley.
    const std::vector<Row> table = {
        {1.0f, 0.4f, 9, {3, 6, 9}}, // 1.2 s, 2.4 s, 3.6 s
        {0.0f, 0.1f, 3, {1, 2, 3}}, // every frame
        {0.5f, 0.25f, 6, {2, 4, 6}}, // exact multiples fire on time
    };
    for (const Row& row : table) {
        ASSERT_TRUE(Enter({".....", ".....", "....."}));
        Core::Launcher* launcher = Place(2, 1, Core::Direction::Right, Core::FireMode::One, row.cooldown);
        std::vector<int> volleys;
        for (int frame = 1; frame <= row.frames; ++frame) {
            int before = Core::Bullet::NextSerialId();
            scene.Frame(row.frame);
            if (Core::Bullet::NextSerialId() != before) volleys.push_back(frame);
        }
        EXPECT_EQ(volleys, row.volleyFrames) << "cooldown " << row.cooldown;
        scene.Destroy(&launcher->GetGameObject());
    }
}

TEST_F(LauncherCooldown, InvalidDataIsReportedAndTheLauncherNeverFires)
{
    ASSERT_TRUE(Enter({".....", "....."}));
    engine::LogCapture log;
    Core::BuildingData entry;
    // The entry holds a string where launcher data is expected. OnInit reports it, and afterwards
    // neither ten seconds of frames nor a direct Fire may produce a bullet.
    entry.Data = std::string("2");
    engine::GameObject* object = scene.CreateGameObject("Launcher");
    auto* launcher = object->AddComponent<Core::Launcher>();
    launcher->OnInit(Tile(1, 1), Core::Direction::Right, &entry, true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LauncherData is invalid."));
    int before = Core::Bullet::NextSerialId();
    for (int i = 0; i < 20; ++i) scene.Frame(0.5f);
    launcher->Fire();
    EXPECT_EQ(Core::Bullet::NextSerialId(), before);
}

TEST_F(LauncherCooldown, TheCatalogueLaunchersFireThroughTheBuildMenuPath)
{
    ASSERT_TRUE(Enter({"......", "Srrrrd"}, 10000));
    int before = Core::Bullet::NextSerialId();
    for (const auto& entry : Constant::Game::BuildingDataDic) {
        if (entry->ClassType != "Core.Launcher") continue;
        ASSERT_NE(entry->AsLauncherData(), nullptr) << entry->Id;
        EXPECT_TRUE(Constant::Game::BulletDic.contains(entry->AsLauncherData()->BulletId)) << entry->Id;
    }
    ASSERT_TRUE(GameLogic::Build(Tile(2, 1), 3, Core::Direction::Down));
    // One second of frames, which must be enough for at least one volley of this launcher.
    for (int i = 0; i < 60; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_GT(Core::Bullet::NextSerialId(), before);
}

TEST_F(LauncherCooldown, AVolleyThatWouldPassTheLiveBulletBudgetIsSkippedUntilBulletsEnd)
{
    ASSERT_TRUE(Enter({".....", ".....", "....."}));
    // Leaves room for one bullet. The still bullets neither move nor run out during the test, so
    // the live count changes only through the launcher and the hide below.
    std::vector<Core::Bullet*> still = FillTo(Core::Bullet::LiveBudget - 1);
    Place(2, 1, Core::Direction::Right, Core::FireMode::Two_8, 0.1f); // two bullets a volley
    // Read after filling, because the filler bullets use up serials too.
    const std::int32_t before = Core::Bullet::NextSerialId();
    // The cooldown equals the frame time, so a volley is due each frame. None may fire even one of
    // its two bullets into the free place.
    for (int i = 0; i < 3; ++i) scene.Frame(0.1f);
    EXPECT_EQ(Core::Bullet::NextSerialId(), before);
    EXPECT_EQ(Core::Bullet::LiveCount(), Core::Bullet::LiveBudget - 1);
    EXPECT_TRUE(Core::Bullet::HoldingFire());
    EXPECT_NE(TestGUI::BulletLine().find("holding fire"), std::string::npos) << TestGUI::BulletLine();

    // Now two places are free, and the next volley fills the budget exactly, which is still
    // allowed and ends the holding state.
    Core::Bullet::HideBullet(*still.back()); // room for one volley again
    scene.Frame(0.1f);
    EXPECT_EQ(Core::Bullet::NextSerialId(), before + 2);
    EXPECT_EQ(Core::Bullet::LiveCount(), Core::Bullet::LiveBudget);
    EXPECT_FALSE(Core::Bullet::HoldingFire());
    EXPECT_EQ(TestGUI::BulletLine().find("holding fire"), std::string::npos) << TestGUI::BulletLine();
}
