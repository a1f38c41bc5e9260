/*
 * Checks how the camera is framed, panned and zoomed inside a level's view area. SetViewArea
 * shrinks that area by half a screen on each side to get the positions the camera may take, and
 * decides whether panning is possible at all. MoveCamera clamps to that range, while AddSize
 * changes the pixels per unit and works the range out again when the value really changes.
 * Changing the scale directly on the pixel-perfect component bypasses this, which the tests use to
 * set up starting states.
 */
#include <gtest/gtest.h>

#include "Manager/CameraController.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// A 1280 x 720 screen at 64 pixels per unit: the view is 20 x 11.25 units.
class CameraControllerTest : public ::testing::Test {
protected:
    // All three components sit on one object. The z of -10 is a marker that framing and sideways
    // panning are expected to leave alone.
    void SetUp() override
    {
        engine::GameObject* object = scene.CreateGameObject("MainCamera");
        object->GetTransform().SetPosition({0, 0, -10});
        camera = object->AddComponent<engine::Camera>();
        camera->SetPixelSize(1280, 720);
        pixelPerfect = object->AddComponent<engine::PixelPerfectCamera>();
        pixelPerfect->SetAssetsPPU(64);
        controller = object->AddComponent<CameraController>();
    }
    Vec3 Position() const { return camera->GetTransform().Position(); }

    engine::Scene scene;
    engine::Camera* camera = nullptr;
    engine::PixelPerfectCamera* pixelPerfect = nullptr;
    CameraController* controller = nullptr;
};

} // namespace

TEST_F(CameraControllerTest, PositionAreaIsTheViewAreaShrunkByHalfAScreen)
{
    // The framing of a 19 x 11 level.
    controller->SetViewArea({23.25f, 13.25f}, {-5.25f, -3.25f});
    EXPECT_EQ(controller->ViewCenter, (Vec2{9, 5}));
    EXPECT_TRUE(controller->CanMoveCamera);
    // Half a view at this scale is 10 x 5.625 units, so the x range runs from -5.25 + 10 = 4.75 to
    // 23.25 - 10 = 13.25.
    EXPECT_FLOAT_EQ(controller->CameraPosUpRight.x, 13.25f);
    EXPECT_FLOAT_EQ(controller->CameraPosUpRight.y, 13.25f - 5.625f);
    EXPECT_FLOAT_EQ(controller->CameraPosBottonLeft.x, 4.75f);
    EXPECT_FLOAT_EQ(controller->CameraPosBottonLeft.y, -3.25f + 5.625f);
    // The camera was at the origin: pulled into the area, z kept.
    EXPECT_EQ(Position(), (Vec3{4.75f, 2.375f, -10}));
    controller->MoveToCenter();
    EXPECT_EQ(Position(), (Vec3{9, 5, -10}));
}

TEST_F(CameraControllerTest, ViewAreaNoLargerThanTheScreenPinsTheCamera)
{
    struct Case {
        Vec2 upRight;
        Vec2 bottonLeft;
    };
    // Too narrow, too low, and exactly the screen.
    for (Case c : {Case{{10, 20}, {-9, -20}}, Case{{30, 5}, {-30, -5}}, Case{{12, 5.625f}, {-8, -5.625f}}}) {
        // Starting away from the centre makes the pinning visible in each case.
        camera->GetTransform().SetPosition({7, 7, -10});
        controller->SetViewArea(c.upRight, c.bottonLeft);
        // The areas are 19 x 40, 60 x 10 and 20 x 11.25 against a view of 20 x 11.25. One axis
        // without room is enough to stop panning on both.
        EXPECT_FALSE(controller->CanMoveCamera);
        const Vec2 centre = (c.upRight + c.bottonLeft) * 0.5f;
        EXPECT_EQ(Position(), (Vec3{centre.x, centre.y, -10}));
        controller->MoveCamera({3, 3, 0});
        EXPECT_EQ(Position(), (Vec3{centre.x, centre.y, -10}));
    }
}

TEST_F(CameraControllerTest, DiagonalAtTheMinimumAllowsPanning)
{
    controller->CameraAreaDiagonalMinLength = 5.0f;
    // Position area 3 x 4: diagonal exactly 5.
    controller->SetViewArea({23, 15.25f}, {0, 0});
    // The minimum itself still counts. Lowering the top by 0.01 leaves 3 x 3.99, a diagonal just
    // under 5.
    EXPECT_TRUE(controller->CanMoveCamera);
    controller->SetViewArea({23, 15.24f}, {0, 0});
    EXPECT_FALSE(controller->CanMoveCamera);
}

TEST_F(CameraControllerTest, PanningIsClampedToThePositionArea)
{
    controller->SetViewArea({23.25f, 13.25f}, {-5.25f, -3.25f});
    controller->MoveToCenter();
    controller->MoveCamera({1, -1, 0});
    EXPECT_EQ(Position(), (Vec3{10, 4, -10}));
    controller->MoveCamera({100, 100, 2});
    // Only x and y are clamped; z takes the full step of 2 and keeps it through the next move.
    EXPECT_EQ(Position(), (Vec3{13.25f, 7.625f, -8}));
    controller->MoveCamera({-100, -100, 0});
    EXPECT_EQ(Position(), (Vec3{4.75f, 2.375f, -8}));
}

TEST_F(CameraControllerTest, ZoomStepsByFourWithinTheLimits)
{
    controller->SetViewArea({23.25f, 13.25f}, {-5.25f, -3.25f});
    // Zero counts as a step in, so callers should skip the call when there was no input.
    controller->AddSize(0);
    EXPECT_EQ(controller->PPU(), 68);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 720.0f / 136.0f);
    // Only the sign of the amount matters: 25 adds four just as 1 does, and -0.1 takes four away.
    controller->AddSize(25);
    EXPECT_EQ(controller->PPU(), 72);
    controller->AddSize(-0.1f);
    EXPECT_EQ(controller->PPU(), 68);

    pixelPerfect->SetAssetsPPU(96);
    // An impossible value serves as a marker: any recalculation of the area would overwrite it.
    controller->CameraPosUpRight = {1234, 1234};
    controller->AddSize(1);
    EXPECT_EQ(controller->PPU(), 96);
    // No effective step: the area is not recomputed.
    EXPECT_EQ(controller->CameraPosUpRight, (Vec2{1234, 1234}));

    pixelPerfect->SetAssetsPPU(32);
    controller->AddSize(-1);
    EXPECT_EQ(controller->PPU(), 32);
    EXPECT_EQ(controller->CameraPosUpRight, (Vec2{1234, 1234}));

    // Off-grid values are clamped onto the limits.
    pixelPerfect->SetAssetsPPU(94);
    controller->AddSize(1);
    // The step would give 98, which is cut to the maximum.
    EXPECT_EQ(controller->PPU(), 96);
}

TEST_F(CameraControllerTest, ZoomingOutPullsTheCameraBackOrCentresIt)
{
    controller->SetViewArea({23.25f, 13.25f}, {-5.25f, -3.25f});
    controller->MoveCamera({100, 100, 0});
    EXPECT_EQ(Position(), (Vec3{13.25f, 7.625f, -10}));
    controller->AddSize(-1); // 60 ppu: half view 10.667 x 6
    EXPECT_TRUE(controller->CanMoveCamera);
    // The right edge of the range moves in to 23.25 - 10.667 = 12.583, and the camera standing at
    // 13.25 has to follow.
    EXPECT_FLOAT_EQ(Position().x, 23.25f - 1280.0f / 120.0f);
    EXPECT_FLOAT_EQ(Position().y, 13.25f - 6.0f);

    // A 16 x 10 view area fits at 64 ppu only in x; from 48 ppu on neither way.
    controller->SetViewArea({24, 10}, {0, 0});
    EXPECT_FALSE(controller->CanMoveCamera);
    pixelPerfect->SetAssetsPPU(100);
    // The scale was set past the controller, so the area is passed again to be measured at 100
    // ppu. The view is then 12.8 x 7.2, leaving 11.2 x 2.8 units to move in.
    controller->SetViewArea({24, 10}, {0, 0});
    EXPECT_TRUE(controller->CanMoveCamera);
    controller->MoveCamera({100, 100, 0});
    controller->MinPPU = 60;
    // Ten steps lead from 100 to 60 and the rest do nothing. At 60 the view is 12 units high
    // against an area of 10, so the camera returns to the centre.
    for (int i = 0; i < 20; ++i) controller->AddSize(-1);
    EXPECT_EQ(controller->PPU(), 60);
    EXPECT_FALSE(controller->CanMoveCamera);
    EXPECT_EQ(Position(), (Vec3{12, 5, -10}));
}

TEST_F(CameraControllerTest, UiScaleRescalesThePpuValuesToMultiplesOfFour)
{
    struct Case {
        float scale;
        int min;
        int max;
        int ppu;
    };
    for (Case c : {Case{1.0f, 32, 96, 64}, Case{1.5f, 48, 144, 96}, Case{0.9f, 28, 84, 56}}) {
        // ApplyUIScale changes these values in place, so each case starts from the same base
        // instead of the previous result.
        controller->MinPPU = 32;
        controller->MaxPPU = 96;
        pixelPerfect->SetAssetsPPU(64);
        controller->ApplyUIScale(c.scale);
        // Scaled values are rounded down to a multiple of four: 0.9 gives 28.8, 86.4 and 57.6,
        // which become 28, 84 and 56.
        EXPECT_EQ(controller->MinPPU, c.min) << c.scale;
        EXPECT_EQ(controller->MaxPPU, c.max) << c.scale;
        EXPECT_EQ(controller->PPU(), c.ppu) << c.scale;
        // Every zoom step from the minimum lands on a multiple of four up to the maximum.
        pixelPerfect->SetAssetsPPU(controller->MinPPU);
        int steps = 0;
        // The loop ends after a step that changes nothing. That extra pass is counted too, hence
        // steps - 1 below.
        for (int last = -1; last != controller->PPU(); ++steps) {
            last = controller->PPU();
            controller->AddSize(1);
            EXPECT_EQ(controller->PPU() % 4, 0);
        }
        EXPECT_EQ(controller->PPU(), c.max);
        EXPECT_EQ(steps - 1, (c.max - c.min) / 4);
    }
}

TEST_F(CameraControllerTest, StartUpAppliesTheUiScale)
{
    controller->SetUIScale(1.5f);
    // The first frame runs the controller's start-up, which applies the scale set before it.
    scene.Frame(0.016f);
    EXPECT_EQ(controller->MinPPU, 48);
    EXPECT_EQ(controller->MaxPPU, 144);
    EXPECT_EQ(controller->PPU(), 96);
}

TEST_F(CameraControllerTest, ConversionsRoundTripAndKeepTheCameraZ)
{
    controller->SetViewArea({23.25f, 13.25f}, {-5.25f, -3.25f});
    controller->MoveToCenter();
    const Vec3 screen = controller->WorldToScreenPoint({9, 5, 0});
    EXPECT_FLOAT_EQ(screen.x, 640.0f);
    EXPECT_FLOAT_EQ(screen.y, 360.0f);
    for (Vec3 world : {Vec3{0, 0, 0}, Vec3{18, 10, 0}, Vec3{3.5f, 7.25f, 0}}) {
        const Vec3 back = controller->ScreenToWorldPoint(controller->WorldToScreenPoint(world));
        EXPECT_NEAR(back.x, world.x, 1e-4f);
        EXPECT_NEAR(back.y, world.y, 1e-4f);
        // The way back doesn't restore the world z of 0: the result lies at the camera's depth,
        // whatever z is passed in.
        EXPECT_FLOAT_EQ(back.z, -10.0f);
    }
    EXPECT_FLOAT_EQ(controller->ScreenToWorldPoint({0, 0, 42}).z, -10.0f);
    // The top-left pixel is up and to the left of the centre.
    const Vec3 corner = controller->ScreenToWorldPoint({0, 0, 0});
    // Half a view from the centre (9, 5): 9 - 10 = -1 and 5 + 5.625 = 10.625. Screen y grows
    // downwards, so pixel row 0 has the highest world y.
    EXPECT_FLOAT_EQ(corner.x, -1.0f);
    EXPECT_FLOAT_EQ(corner.y, 10.625f);
}

TEST_F(CameraControllerTest, DebugOverlayShowsTheAreas)
{
    auto renderer = engine::Renderer::Offscreen(64, 36);
    ASSERT_NE(renderer, nullptr);
    auto& render = scene.AddSystem<engine::RenderSystem>(*renderer);
    controller->SetViewArea({23.25f, 13.25f}, {-5.25f, -3.25f});
    controller->LateUpdate();
    // With debug drawing off, not even a valid area leaves any lines.
    EXPECT_TRUE(render.Debug().Lines().empty());

    render.Debug().SetEnabled(true);
    controller->LateUpdate();
    // Two rectangles of four lines each: first the camera's position range, then the view area.
    ASSERT_EQ(render.Debug().Lines().size(), 8u);
    EXPECT_EQ(render.Debug().Lines()[0].color, (engine::Rgba{0, 1, 1, 1}));
    EXPECT_EQ(render.Debug().Lines()[4].color, (engine::Rgba{1, 0.92156863f, 0.015686275f, 1}));
    EXPECT_FLOAT_EQ(render.Debug().Lines()[4].from.x, -5.25f);
    EXPECT_FLOAT_EQ(render.Debug().Lines()[0].from.x, 4.75f);

    // Lines pile up between calls, so the earlier eight are removed before counting again.
    render.Debug().Clear();
    controller->SetViewArea({1, 1}, {0, 0});
    controller->LateUpdate();
    // A 1 x 1 area leaves no room to pan, so only one rectangle is drawn. Its red of 1 matches the
    // view area's colour, as the position range's has none.
    ASSERT_EQ(render.Debug().Lines().size(), 4u);
    EXPECT_EQ(render.Debug().Lines()[0].color.r, 1.0f);
}
