/*
 * Checks where UI rectangles end up on the screen, from anchors, nesting, UI scale and layout
 * groups. A test sets up rectangles, runs UpdateLayout and compares their edges in pixels. The
 * expected values are screen coordinates with y down, while anchored positions and local points
 * have y up, so a negative anchored y moves an element down. Arranged children get their places in
 * the layout pass, so it has to run before their bounds are first read.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using uitest::UIScene;

namespace {
// Screen-space (y down) bounds of an element: {left, top, right, bottom}.
struct Bounds {
    float left, top, right, bottom;
};
Bounds ScreenBounds(UIScene& s, GameObject* go)
{
    Vec3 c[4];
    go->GetComponent<RectTransform>()->GetWorldCorners(c);
    // Corner 0 is the lower left and corner 2 the upper right. With y turned over on the screen,
    // the top edge comes from the upper-right corner and the bottom edge from the lower-left one.
    const Vec2 ll = s.ui.WorldToScreen(c[0].XY());
    const Vec2 ur = s.ui.WorldToScreen(c[2].XY());
    return {ll.x, ur.y, ur.x, ll.y};
}
void ExpectBounds(const Bounds& b, Bounds want, const char* what)
{
    // The tolerance of a thousandth of a pixel absorbs rounding from scaling; the text tells which
    // rectangle failed.
    EXPECT_NEAR(b.left, want.left, 1e-3f) << what;
    EXPECT_NEAR(b.top, want.top, 1e-3f) << what;
    EXPECT_NEAR(b.right, want.right, 1e-3f) << what;
    EXPECT_NEAR(b.bottom, want.bottom, 1e-3f) << what;
}
} // namespace

TEST(UILayout, AnchoredRectanglesFollowTheScreenAtTwoSizes)
{
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Bounds at800x600;
        Bounds at1600x900;
    };
    // The reference resolution stays 800x600 so the second screen also scales the UI:
    // scale = sqrt(2 * 1.5).
    const float s = std::sqrt(3.0f);
    // The size delta is added to the span between the anchors: the stretched case gets 800 - 40 =
    // 760 wide, centred from 20 to 780. The bottom strip has its pivot on its lower edge, 5 above
    // the screen bottom, so it runs from 595 up to 565. On the larger screen offsets and sizes are
    // multiplied by s, while anchors go to the new screen edges, so the strip still spans the full
    // 1600.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 275, 450, 325},
            {800 - 50 * s, 450 - 25 * s, 800 + 50 * s, 450 + 25 * s}},
        {"upper-left corner, pivot at its own corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 20, 110, 70},
            {10 * s, 20 * s, 110 * s, 70 * s}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 780, 590},
            {20 * s, 10 * s, 1600 - 20 * s, 900 - 10 * s}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {0, 565, 800, 595}, {0, 900 - 35 * s, 1600, 900 - 5 * s}},
    };
    for (const Case& c : cases) {
        UIScene scene({800, 600});
        GameObject* go = scene.MakeRect("R", scene.root, {}, {}, {}, false);
        go->GetComponent<RectTransform>()->Set(c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        scene.ui.UpdateLayout();
        ExpectBounds(ScreenBounds(scene, go), c.at800x600, c.name);
        // The same scene is resized, so this also checks that a rectangle already laid out follows
        // the new screen.
        scene.ui.SetScreenSize({1600, 900});
        scene.ui.UpdateLayout();
        EXPECT_NEAR(scene.ui.UIScale(), s, 1e-4f);
        ExpectBounds(ScreenBounds(scene, go), c.at1600x900, c.name);
    }
}

TEST(UILayout, NestedRectanglesAndLocalPoints)
{
    UIScene s({800, 600});
    GameObject* panel = s.MakeRect("Panel", s.root, {0.5f, 0.5f}, {100, 0}, {200, 100});
    GameObject* child = s.MakeRect("Child", panel, {1, 1}, {-10, -10}, {20, 20});
    s.ui.UpdateLayout();
    // The panel is centred on (500, 300) and covers 400 to 600 by 250 to 350. Its upper-right
    // corner is (600, 250); 10 left and 10 down puts the child's centre at (590, 260), with 10 to
    // each side.
    ExpectBounds(ScreenBounds(s, child), {580, 250, 600, 270}, "child in the panel's upper-right corner");
    // A screen point to the panel's local space: the panel's pivot sits at screen (500, 300).
    Vec2 local;
    ASSERT_TRUE(panel->GetComponent<RectTransform>()->ScreenPointToLocalPoint({520, 290}, local));
    // The point lies 20 to the right of the pivot and 10 above it. Above is positive in local
    // space, although the screen y is smaller.
    EXPECT_NEAR(local.x, 20, 1e-3f);
    EXPECT_NEAR(local.y, 10, 1e-3f);
    // Scale and rotation of the transform are respected.
    panel->GetTransform().SetLocalScale({2, 2, 1});
    // The size doubles to 400 by 200 around the pivot at (500, 300). The point tested next is
    // inside the scaled panel but outside the unscaled one.
    ExpectBounds(ScreenBounds(s, panel), {300, 200, 700, 400}, "scaled panel");
    EXPECT_TRUE(panel->GetComponent<RectTransform>()->ContainsScreenPoint({690, 210}));
    // A scale of zero flattens the panel to a point, so no local point can be worked out and the
    // conversion reports failure.
    panel->GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(panel->GetComponent<RectTransform>()->ScreenPointToLocalPoint({520, 290}, local));
}

TEST(UILayout, UIScaleAndSafeArea)
{
    UIScene s({1280, 720});
    s.ui.SetReferenceResolution({1280, 720});
    EXPECT_FLOAT_EQ(s.ui.UIScale(), 1.0f);
    s.ui.SetScreenSize({2560, 1440});
    EXPECT_FLOAT_EQ(s.ui.UIScale(), 2.0f);
    // At 1 the height alone sets the scale: 1080 / 720 = 1.5, where the width would give 2400 /
    // 1280 = 1.875.
    s.ui.SetMatchWidthOrHeight(1.0f);
    s.ui.SetScreenSize({2400, 1080});
    EXPECT_FLOAT_EQ(s.ui.UIScale(), 1.5f);
    // The root canvas covers the screen in scaled units.
    s.ui.UpdateLayout();
    // 2400 pixels at scale 1.5 are 1600 units.
    EXPECT_NEAR(s.root->GetComponent<RectTransform>()->Size().x, 1600.0f, 1e-3f);
    // With no safe area set it is the whole screen, and clearing a set one brings that back.
    EXPECT_EQ(s.ui.SafeArea(), (Rect{0, 0, 2400, 1080}));
    s.ui.SetSafeArea({80, 0, 2240, 1080});
    EXPECT_EQ(s.ui.SafeArea(), (Rect{80, 0, 2240, 1080}));
    s.ui.ClearSafeArea();
    EXPECT_EQ(s.ui.SafeArea().width, 2400.0f);
}

TEST(UILayout, LayoutGroupsPlaceActiveChildren)
{
    UIScene s({800, 600});
    GameObject* row = s.MakeRect("Row", s.root, {0, 1}, {0, 0}, {300, 50}, false);
    // With anchor and pivot both at the upper left, the anchored position is the distance of the
    // row's own corner from that of the screen.
    row->GetComponent<RectTransform>()->SetPivot({0, 1});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->Spacing = 10;
    h->PaddingLeft = 5;
    GameObject* a = s.MakeRect("A", row, {}, {}, {40, 20});
    GameObject* hidden = s.MakeRect("Hidden", row, {}, {}, {40, 20});
    hidden->SetActive(false);
    GameObject* b = s.MakeRect("B", row, {}, {}, {60, 30});
    s.ui.UpdateLayout();
    ExpectBounds(ScreenBounds(s, a), {5, 0, 45, 20}, "first in the row");
    // A ends at 5 + 40 = 45 and the spacing puts B at 55. Had the hidden child kept its place, B
    // would start at 105.
    ExpectBounds(ScreenBounds(s, b), {55, 0, 115, 30}, "second skips the inactive one");
    // Moving the group by its anchored position carries its arranged children, before any
    // layout pass.
    row->GetComponent<RectTransform>()->SetAnchoredPosition({100, -400});
    ExpectBounds(ScreenBounds(s, row), {100, 400, 400, 450}, "the moved row");
    ExpectBounds(ScreenBounds(s, a), {105, 400, 145, 420}, "first child moved with the row");
    ExpectBounds(ScreenBounds(s, b), {155, 400, 215, 430}, "second child moved with the row");
    row->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});

    GameObject* column = s.MakeRect("Column", s.root, {0, 1}, {0, -100}, {100, 300}, false);
    column->GetComponent<RectTransform>()->SetPivot({0, 1});
    auto* v = column->AddComponent<VerticalLayoutGroup>();
    v->Spacing = 5;
    // The children's own width of 10 is replaced by the column's 100; their heights stay 20 and
    // 30.
    v->ChildControlWidth = true;
    v->ChildAlignment = 1;
    GameObject* c1 = s.MakeRect("C1", column, {}, {}, {10, 20});
    GameObject* c2 = s.MakeRect("C2", column, {}, {}, {10, 30});
    s.ui.UpdateLayout();
    ExpectBounds(ScreenBounds(s, c1), {0, 100, 100, 120}, "column child takes the width");
    // The first child ends at 120, and the spacing of 5 puts this one at 125.
    ExpectBounds(ScreenBounds(s, c2), {0, 125, 100, 155}, "second below with spacing");

    GameObject* grid = s.MakeRect("Grid", s.root, {0, 1}, {0, -300}, {250, 300}, false);
    grid->GetComponent<RectTransform>()->SetPivot({0, 1});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    // The cell size overrides the 1 by 1 the children are made with.
    g->CellSize = {100, 50};
    g->Spacing = {10, 10};
    std::vector<GameObject*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(s.MakeRect("Cell", grid, {}, {}, {1, 1}));
    s.ui.UpdateLayout();
    ExpectBounds(ScreenBounds(s, cells[0]), {0, 300, 100, 350}, "cell 0");
    ExpectBounds(ScreenBounds(s, cells[1]), {110, 300, 210, 350}, "cell 1");
    // Two cells take 100 + 10 + 100 = 210 of the 250; a third would need 320. The next row starts
    // at 300 + 50 + 10 = 360.
    ExpectBounds(ScreenBounds(s, cells[2]), {0, 360, 100, 410}, "two columns fit: cell 2 wraps");
}
