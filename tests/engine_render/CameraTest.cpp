/*
 * Checks the camera's arithmetic with nothing drawn: the half-height that follows from screen
 * height and pixels per unit, the mapping between world units and screen pixels, and the choice of
 * a scene's main camera. Each test owns its scene and fills it through MakeCamera, which puts
 * cameras at z = -10.
 */
#include "Fixture.h"

using namespace engine;

namespace {
class CameraTest : public test::RenderFixture {};
} // namespace

TEST_F(CameraTest, PixelPerfectSizeFollowsPpuAndScreenHeight)
{
    Scene scene;
    Camera* camera = MakeCamera(scene, 0, 0, 64, 1280, 720);
    // Half the view's height in units: 720 pixels at 64 a unit are 11.25 units, so 5.625.
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 720.0f / 128.0f);
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 64.0f);

    camera->SetPixelSize(800, 600);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 600.0f / 128.0f);

    auto* pixelPerfect = camera->GetComponent<PixelPerfectCamera>();
    // Zero is raised to 1, so 600 pixels show 600 units and the half-height is 300.
    pixelPerfect->SetAssetsPPU(0);
    EXPECT_EQ(pixelPerfect->AssetsPPU(), 1);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 300.0f);
}

TEST_F(CameraTest, ConversionsUseScreenPixelsWithYDownward)
{
    Scene scene;
    Camera* camera = MakeCamera(scene, 2, 3, 50, 1000, 500);
    const Vec3 centre = camera->WorldToScreenPoint({2, 3, 0});
    EXPECT_FLOAT_EQ(centre.x, 500.0f);
    EXPECT_FLOAT_EQ(centre.y, 250.0f);
    EXPECT_FLOAT_EQ(centre.z, 10.0f);
    // A unit is 50 pixels here; going one unit up takes y from 250 to 200.
    const Vec3 upRight = camera->WorldToScreenPoint({3, 4, 0});
    EXPECT_FLOAT_EQ(upRight.x, 550.0f);
    EXPECT_FLOAT_EQ(upRight.y, 200.0f);

    const Vec3 corner = camera->ScreenToWorldPoint({0, 0, 0});
    EXPECT_FLOAT_EQ(corner.x, 2.0f - 10.0f);
    EXPECT_FLOAT_EQ(corner.y, 3.0f + 5.0f);
    EXPECT_FLOAT_EQ(corner.z, -10.0f);

    for (Vec3 world : {Vec3{-7.25f, 1.5f, 0}, Vec3{12.0f, -4.0f, 0}, Vec3{2.5f, 3.75f, 0}}) {
        const Vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world));
        EXPECT_NEAR(back.x, world.x, 1e-4f);
        EXPECT_NEAR(back.y, world.y, 1e-4f);
    }
    // The rectangle starts at its lowest corner: (2 - 10, 3 - 5).
    const Rect view = camera->ViewRect();
    EXPECT_FLOAT_EQ(view.x, -8.0f);
    EXPECT_FLOAT_EQ(view.y, -2.0f);
    EXPECT_FLOAT_EQ(view.width, 20.0f);
    EXPECT_FLOAT_EQ(view.height, 10.0f);
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCamera)
{
    Scene scene;
    EXPECT_EQ(Camera::Main(scene), nullptr);
    Camera* first = MakeCamera(scene, 0, 0, 32, 320, 240);
    Camera* second = MakeCamera(scene, 0, 0, 32, 320, 240);
    EXPECT_EQ(Camera::Main(scene), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene), second);
    second->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(scene), nullptr);
}
