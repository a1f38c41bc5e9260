// The panels through the headless debug GUI: clicks land where ImGui drew the widgets, as a
// developer's mouse would.
#include "EditorFixture.h"

#include <SDL_scancode.h>

#include "engine/input/FakeFingerSource.h"
#include "engine/input/InputSystem.h"

#include "Core/Enemy.h"
#include "Core/GameLogic.h"
#include "DebugOverlay.h"
#include "GameEntry.h"
#include "Play/GameScene.h"
#include "TestGUI.h"
#include "UI/UIForm.h"
#include "UI/UIManager.h"
#include "engine/debuggui/DebugGuiSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsDebugDraw2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/ScratchDataDir.h"

namespace {

// One frame at 60 frames per second, in seconds.
constexpr float Dt = 1.0f / 60.0f;

// Clicks a screen point: hover, press, release, one frame each.
void ClickAt(engine::Scene& scene, engine::DebugGui& gui, engine::Vec2 at, int button = 0)
{
    // The position gets a frame of its own, so the widget is already hovered when the press
    // arrives. Press and release are kept in separate frames because some things react to the one
    // and some to the other.
    gui.SetMousePosition(at);
    scene.Frame(Dt);
    // Button 0 paints and button 1 erases on the map.
    gui.SetMouseButton(button, true);
    scene.Frame(Dt);
    gui.SetMouseButton(button, false);
    scene.Frame(Dt);
}

// Clicks a labelled widget of the last frame.
void Click(engine::Scene& scene, engine::DebugGui& gui, std::string_view label, int button = 0)
{
    engine::Vec2 at;
    // Only widgets that were drawn can be found, so a frame must have run before the first click.
    // A fatal assertion leaves just this helper; the calling test goes on.
    ASSERT_TRUE(gui.ItemCenter(label, at)) << label;
    ClickAt(scene, gui, at, button);
}

// Runs the same editor as the plain editor tests, but with the debug GUI in the scene, so that
// mouse and keyboard input reaches it through whole frames.
class EditorGuiTest : public editor::EditorFixture {
protected:
    // The system is handed a reference and does not own the GUI, so the GUI has to be created
    // first and kept alive as long as the scene.
    void AddSystems() override
    {
        gui = engine::DebugGui::CreateHeadless({1280, 720});
        scene.AddSystem<engine::DebugGuiSystem>(*gui);
    }
    // Moves the camera so that the cell (x, y) lies under a screen point.
    void PutCellUnder(engine::Vec2 screen, int x, int y)
    {
        // Finds the world point now seen at the screen point and shifts the camera by the
        // difference. If the point shows (2, 3) and cell (5, 5) is wanted, the camera moves by (3,
        // 2). Its depth stays the same.
        const engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        camera->GetTransform().Translate({static_cast<float>(x) - world.x, static_cast<float>(y) - world.y, 0});
    }
};

TEST_F(EditorGuiTest, PanelShowsTheBrushesInTwoColumnsAndTheButtons)
{
    scene.Frame(Dt);
    for (const char* label : {"Wall", "SpawnPoint", "Road", "Heart", "SpawnWall", "ClearTiles", "Save"})
        EXPECT_NE(gui->ItemRect(label), nullptr) << label;
    // The rectangles are copied, since later frames lay the widgets out again.
    const engine::Rect wall = *gui->ItemRect("Wall");
    const engine::Rect spawn = *gui->ItemRect("SpawnPoint");
    const engine::Rect road = *gui->ItemRect("Road");
    const engine::Rect heart = *gui->ItemRect("Heart");
    // The first row holds Wall and SpawnPoint, the second Road and Heart. Screen y grows
    // downwards, so the second row has the larger value.
    EXPECT_FLOAT_EQ(wall.y, spawn.y);
    EXPECT_FLOAT_EQ(road.y, heart.y);
    EXPECT_GT(road.y, wall.y);
    EXPECT_FLOAT_EQ(wall.x, road.x);
    EXPECT_FLOAT_EQ(spawn.x, heart.x);
    EXPECT_GT(spawn.x, wall.x);
    // At scale 2 the text is twice ImGui's 13-pixel font.
    EXPECT_GE(wall.height, 26.0f);

    Click(scene, *gui, "Heart");
    // The brushes are numbered in reading order from 0: Wall, SpawnPoint, Road, Heart.
    EXPECT_EQ(editor->Select(), 3);
    Click(scene, *gui, "Road");
    EXPECT_EQ(editor->Select(), 2);
}

// The panel does not keep the mouse from the map: one click can act on both. The record order
// below depends on the map reacting to the press and the button to the release.
TEST_F(EditorGuiTest, AClickOnThePanelAlsoPaintsTheCellBeneath)
{
    // The panel settles its size over the first frames, and the map is framed beside it.
    for (int i = 0; i < 3; ++i) scene.Frame(Dt);
    editor->SelectBrush(2);
    const engine::Rect button = *gui->ItemRect("SpawnWall");
    // Cell (5, 5) is away from the border, so the painted road and the 56 walls do not meet.
    PutCellUnder(button.Center(), 5, 5);
    // Makes sure that the setup frames painted nothing, so that the counts below come from the
    // click alone.
    ASSERT_TRUE(editor->MapData().Tiles.empty());
    Click(scene, *gui, "SpawnWall");
    // The press painted the road first, the release pressed the button.
    ASSERT_EQ(editor->MapData().Tiles.size(), 1u + 56u);
    EXPECT_EQ(editor->MapData().Tiles[0].X, 5);
    EXPECT_EQ(editor->MapData().Tiles[0].Y, 5);
    EXPECT_EQ(editor->MapData().Tiles[0].ContentType, Core::TileContentType::Road);
    EXPECT_EQ(editor->MapData().Tiles[1], Core::TileData::Wall(0, 0));
}

TEST_F(EditorGuiTest, RightButtonErasesAndShortcutsUndoAndRedo)
{
    scene.Frame(Dt);
    editor->SelectBrush(3);
    // A cell's centre has its own coordinates as world position, so (6, 2, 0) is the middle of
    // cell (6, 2).
    const engine::Vec3 at = camera->WorldToScreenPoint({6, 2, 0});
    ClickAt(scene, *gui, {at.x, at.y});
    // The click spans several frames but leaves a single heart.
    ASSERT_EQ(editor->MapData().Tiles.size(), 1u);
    ClickAt(scene, *gui, {at.x, at.y}, 1);
    EXPECT_TRUE(editor->MapData().Tiles.empty());

    // The first flag is the modifier that the shortcut needs, the second turns undo into redo. The
    // step taken back here is the erase, so the heart returns; redo then erases it again.
    gui->PressKey(SDL_SCANCODE_Z, true, false);
    scene.Frame(Dt);
    EXPECT_EQ(editor->MapData().Tiles.size(), 1u);
    gui->PressKey(SDL_SCANCODE_Z, true, true);
    scene.Frame(Dt);
    EXPECT_TRUE(editor->MapData().Tiles.empty());
    // Z alone is no shortcut.
    gui->PressKey(SDL_SCANCODE_Z);
    // After the redo, another undo would bring the heart back, so an empty level shows that the
    // bare key did nothing.
    scene.Frame(Dt);
    EXPECT_TRUE(editor->MapData().Tiles.empty());
}

TEST_F(EditorGuiTest, TypedNameSurvivesAPaintThatEndsTheTyping)
{
    for (int i = 0; i < 3; ++i) scene.Frame(Dt);
    // The click gives the field the keyboard. The typed characters are added after the existing
    // "Map".
    Click(scene, *gui, "Name");
    gui->AddInputCharacters("_2");
    scene.Frame(Dt);
    EXPECT_EQ(editor->MapData().Name, "Map"); // not yet: the field still has the keyboard
    // Pressing on the map both paints and takes the focus from the field.
    editor->SelectBrush(2);
    const engine::Vec3 at = camera->WorldToScreenPoint({9, 5, 0});
    ClickAt(scene, *gui, {at.x, at.y});
    EXPECT_EQ(editor->MapData().Tiles.size(), 1u);
    EXPECT_EQ(editor->MapData().Name, "Map_2");
    // One undo step each.
    editor->Undo();
    EXPECT_EQ(editor->MapData().Name, "Map");
    EXPECT_EQ(editor->MapData().Tiles.size(), 1u);
}

// The game's scene with the debug GUI and the debug panel; the entry starts the
// demo level on the first frame, which counts as a running level.
class TestGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The events are reached through a static call and not through this scene, so they are
        // updated before the scene is built and once more after the game has been left.
        GameEntry::Event().Update();

        gui = engine::DebugGui::CreateHeadless({1280, 720});
        GameScene::Build(scene);
        // The same size as the GUI's, so that both work in the same screen coordinates.
        scene.GetSystem<engine::UISystem>()->SetScreenSize({1280, 720});
        scene.AddSystem<engine::DebugGuiSystem>(*gui);
        manager = GameEntry::UI();
        // A fatal failure in SetUp skips the test body, so the tests can use the manager without
        // checking it again.
        ASSERT_NE(manager, nullptr);
        panel = scene.CreateGameObject("TestGUI")->AddComponent<TestGUI>();
        scene.Frame(Dt);
        ASSERT_TRUE(GameLogic::IsInGame());
    }
    void TearDown() override
    {
        GameEntry::OnExitGame();
        GameEntry::Event().Update();
    }
    // Toggles rather than shows: a second call hides the panel again. The key takes effect in the
    // frame that follows.
    void Show()
    {
        gui->PressKey(SDL_SCANCODE_F1);
        scene.Frame(Dt);
    }

private:
    ScratchDataDir m_Data{"refract_testgui"}; // outlives the scene

protected:
    // Members are destroyed in reverse order. The scene goes first, while the GUI that its system
    // refers to still exists, and the scratch directory goes last.
    std::unique_ptr<engine::DebugGui> gui;
    engine::Scene scene;
    UIManager* manager = nullptr;
    TestGUI* panel = nullptr;
};

TEST_F(TestGuiTest, HiddenUntilF1AndDrawnOnlyWhileALevelRuns)
{
    scene.Frame(Dt);
    EXPECT_EQ(gui->ItemRect("AddMana"), nullptr);
    Show();
    for (const char* label : TestGUI::Buttons) EXPECT_NE(gui->ItemRect(label), nullptr) << label;
    // Top to bottom.
    EXPECT_LT(gui->ItemRect("PathTile")->y, gui->ItemRect("AddMana")->y);
    EXPECT_LT(gui->ItemRect("AddHp")->y, gui->ItemRect("Exhibition")->y);

    // Leaving the level stops the drawing but does not touch the panel's own flag, which is why
    // Visible() stays true while no widget is found.
    GameLogic::ExitGame();
    scene.Frame(Dt);
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(gui->ItemRect("AddMana"), nullptr);

    Show(); // F1 again hides it
    EXPECT_FALSE(panel->Visible());
}

TEST_F(TestGuiTest, AThreeFingerTapShowsAndHidesThePanel)
{
    engine::FakeFingerSource fingers(*scene.GetSystem<engine::InputSystem>());
    // Applies one change to all the given fingers and then runs a single frame, so that they land
    // or lift together. Finger 1 is at x = 400, finger 2 at 500 and finger 3 at 600; dx moves the
    // point where they lift.
    const auto touch = [&](std::initializer_list<int> ids, bool down, float dx = 0.0f) {
        for (int id : ids) {
            const engine::Vec2 at{300.0f + 100.0f * static_cast<float>(id) + dx, 400.0f};
            if (down)
                fingers.TouchDown(id, at);
            else
                fingers.TouchUp(id, at);
        }
        scene.Frame(Dt);
    };
    touch({1, 2, 3}, true);
    // The fingers need not leave in the same frame: two lift first and the third one frame later,
    // and it still counts as a tap.
    touch({1, 2}, false);
    touch({3}, false);
    EXPECT_TRUE(panel->Visible());
    touch({1, 2, 3}, true);
    touch({1, 2, 3}, false);
    EXPECT_FALSE(panel->Visible());

    // Two fingers, four fingers, or three that slide: no panel.
    touch({1, 2}, true);
    touch({1, 2}, false);
    touch({1, 2, 3, 4}, true);
    touch({1, 2, 3, 4}, false);
    touch({1, 2, 3}, true);
    // Lifting 80 pixels from where the fingers landed makes this a slide.
    touch({1, 2, 3}, false, 80.0f);
    EXPECT_FALSE(panel->Visible());
}

TEST_F(TestGuiTest, ButtonsChangeManaHpPathAndOpenTheExhibition)
{
    Show();
    const int mana = GameLogic::Mana();
    Click(scene, *gui, "AddMana");
    EXPECT_EQ(GameLogic::Mana(), mana + 300);
    const int hp = GameLogic::Hp();
    Click(scene, *gui, "AddHp");
    EXPECT_EQ(GameLogic::Hp(), hp + 10);

    ASSERT_NE(GameEntry::Map(), nullptr);
    // Every press toggles what is seen, the first one included.
    const engine::GameObject* arrows = GameEntry::Map()->PathContent.Get();
    ASSERT_NE(arrows, nullptr);
    // The starting state is read and not assumed; the test only requires that one press flips it
    // and a second restores it.
    const bool shown = arrows->ActiveSelf();
    EXPECT_EQ(GameEntry::Map()->PathVisible(), shown);
    Click(scene, *gui, "PathTile");
    EXPECT_EQ(arrows->ActiveSelf(), !shown);
    Click(scene, *gui, "PathTile");
    EXPECT_EQ(arrows->ActiveSelf(), shown);

    Click(scene, *gui, "Exhibition");
    UIForm* form = nullptr;
    // The button's effect is seen in the UI manager, which now finds the form.
    EXPECT_TRUE(manager->TryGetUIForm(UIFormId::ExhibitionForm, form));
    EXPECT_FALSE(panel->PressButton("Nothing"));
}

TEST_F(TestGuiTest, ScaleGrowsWithTheUI)
{
    manager->UIFormContent->GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});
    // Compared with the manager's own scale, so the panel keeps its factor of two whatever scale
    // the UI has.
    EXPECT_FLOAT_EQ(panel->PanelScale(), 2.0f * manager->UIScale());
}

// A small scene with only the systems the overlay draws from: rendering, 2D physics, UI and the
// debug GUI. The renderer is offscreen, so no window is needed.
class DebugOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer = engine::Renderer::Offscreen(320, 240);
        ASSERT_NE(renderer, nullptr);
        gui = engine::DebugGui::CreateHeadless({320, 240});
        // The scene owns the systems; these pointers are only for access and end with it.
        render = &scene.AddSystem<engine::RenderSystem>(*renderer);
        physics = &scene.AddSystem<engine::PhysicsWorld2D>();
        ui = &scene.AddSystem<engine::UISystem>();
        ui->SetScreenSize({320, 240});
        scene.AddSystem<engine::DebugGuiSystem>(*gui);
        engine::GameObject* cam = scene.CreateGameObject("MainCamera");
        // Ten units in front of the z = 0 plane on which the test objects stand.
        cam->GetTransform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        overlay = scene.CreateGameObject("DebugOverlay")->AddComponent<DebugOverlay>();
    }

    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::DebugGui> gui;
    engine::Scene scene;
    engine::RenderSystem* render = nullptr;
    engine::PhysicsWorld2D* physics = nullptr;
    engine::UISystem* ui = nullptr;
    engine::Camera* camera = nullptr;
    DebugOverlay* overlay = nullptr;
};

// Compares red, green and blue only. Lines that differ just in alpha count as the same colour.
std::size_t CountColor(const engine::DebugDraw& draw, engine::Rgba color)
{
    std::size_t n = 0;
    for (const auto& line : draw.Lines())
        n += (line.color.r == color.r && line.color.g == color.g && line.color.b == color.b) ? 1 : 0;
    return n;
}

TEST_F(DebugOverlayTest, F3TogglesTheRenderSystemsDebugDrawing)
{
    EXPECT_FALSE(overlay->Visible());
    gui->PressKey(SDL_SCANCODE_F3);
    scene.Frame(Dt);
    EXPECT_TRUE(overlay->Visible());
    EXPECT_TRUE(render->Debug().Enabled());
    gui->PressKey(SDL_SCANCODE_F3);
    scene.Frame(Dt);
    EXPECT_FALSE(overlay->Visible());
}

TEST_F(DebugOverlayTest, DrawsEnemiesRaycastTargetsAndColliders)
{
    // Two equal images side by side, of which only "Hit" accepts raycasts. If "NoHit" were
    // outlined too, there would be eight lines instead of four.
    auto canvas = engine::Template::Parse("Canvas", R"({
  "Name": "Canvas",
  "Components": [ { "Type": "engine.RectTransform" }, { "Type": "engine.Canvas" }, { "Type": "engine.GraphicRaycaster" } ],
  "Children": [
    { "Name": "Hit", "Components": [
        { "Type": "engine.RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0], "AnchoredPosition": [50, 40], "SizeDelta": [40, 20] },
        { "Type": "engine.Image" } ] },
    { "Name": "NoHit", "Components": [
        { "Type": "engine.RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0], "AnchoredPosition": [150, 40], "SizeDelta": [40, 20] },
        { "Type": "engine.Image", "RaycastTarget": false } ] } ] })");
    ASSERT_NE(canvas, nullptr);
    engine::GameObject* root = scene.Instantiate(*canvas);
    // The corners come from the layout, so it has to be computed before anything is outlined or
    // measured.
    ui->UpdateLayout();

    engine::GameObject* box = scene.CreateGameObject("Box");
    box->GetTransform().SetPosition({2, 1, 0});
    box->AddComponent<engine::BoxCollider2D>();

    engine::GameObject* walker = scene.CreateGameObject("Enemy");
    walker->GetTransform().SetPosition({-1, 1, 0});
    auto* enemy = walker->AddComponent<Core::Enemy>();
    enemy->OnShow(Core::EnemyData::Create());

    engine::DebugDraw draw;
    draw.SetEnabled(true);
    overlay->DrawEnemies(draw);
    // One line to the enemy's path target and one for its ray, told apart by colour. The target
    // line starts at the enemy's position.
    ASSERT_EQ(draw.Lines().size(), 2u);
    EXPECT_EQ(draw.Lines()[0].from, (engine::Vec3{-1, 1, 0}));
    EXPECT_EQ(draw.Lines()[0].to, enemy->LastFindPathTarget());
    EXPECT_EQ(CountColor(draw, DebugOverlay::TargetColor), 1u);
    EXPECT_EQ(CountColor(draw, DebugOverlay::RayColor), 1u);

    // Lines accumulate in the list, so it is emptied before each pass to count that pass alone.
    draw.Clear();
    overlay->OutlineRaycastTarget(draw);
    ASSERT_EQ(draw.Lines().size(), 4u);
    EXPECT_EQ(CountColor(draw, DebugOverlay::RaycastTargetColor), 4u);
    // The outline lands on the control's pixels.
    engine::Vec3 corners[4];
    root->GetTransform().Find("Hit")->GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    for (int i = 0; i < 4; ++i) {
        // The outline is drawn in the camera's world, while the control lives in UI coordinates.
        // Both are turned into screen pixels and compared there, corner by corner, which also
        // fixes the order of the four lines.
        const engine::Vec3 screen = camera->WorldToScreenPoint(draw.Lines()[static_cast<std::size_t>(i)].from);
        const engine::Vec2 expected = ui->WorldToScreen({corners[i].x, corners[i].y});
        EXPECT_NEAR(screen.x, expected.x, 0.01f) << i;
        EXPECT_NEAR(screen.y, expected.y, 0.01f) << i;
    }

    draw.Clear();
    overlay->DrawColliders(draw);
    // The four edges of the single box.
    EXPECT_EQ(draw.Lines().size(), 4u);
}

} // namespace
