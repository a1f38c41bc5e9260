/*
 * Collects the UI draw list and checks the colour alpha and the order of its items. Images go into
 * one item list, and layers mark the runs of it that are drawn together, ordered by canvas sorting
 * order. The list is a snapshot: a change to a group, canvas or object shows after the next
 * CollectDrawList.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using uitest::UIScene;

TEST(UIDrawList, GroupAlphaMultipliesDownTheTree)
{
    UIScene s;
    GameObject* panel = s.MakeRect("Panel", s.root, {0.5f, 0.5f}, {}, {200, 200});
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* inner = s.MakeRect("Inner", panel, {0.5f, 0.5f}, {}, {50, 50});
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    inner->GetComponent<Image>()->SetColor({1, 0, 0, 0.8f});
    GameObject* leaf = s.MakeRect("Leaf", inner, {0.5f, 0.5f}, {}, {10, 10});
    s.ui.CollectDrawList();
    ASSERT_EQ(s.ui.Items().size(), 3u);
    // Items follow the hierarchy here, parents first: Panel, Inner, Leaf.
    EXPECT_FLOAT_EQ(s.ui.Items()[0].color.a, 0.5f);
    // The image's own alpha is multiplied by both groups: 0.8 * 0.5 * 0.5 = 0.2. Red stays 1, so
    // the group alpha is not multiplied into the colour channels.
    EXPECT_FLOAT_EQ(s.ui.Items()[1].color.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(s.ui.Items()[1].color.r, 1.0f);
    EXPECT_FLOAT_EQ(s.ui.Items()[2].color.a, 0.25f);
    // The same product without the image's own colour, worked out from the object and its
    // ancestors.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.25f);
    // A disabled group does not count; an inactive object does not draw.
    panel->GetComponent<CanvasGroup>()->SetEnabled(false);
    leaf->SetActive(false);
    s.ui.CollectDrawList();
    ASSERT_EQ(s.ui.Items().size(), 2u);
    // With the panel's group off, the inner group alone applies: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(s.ui.Items()[1].color.a, 0.8f * 0.5f);
}

TEST(UIDrawList, CanvasesDrawInSortingOrderWhateverTheHierarchy)
{
    UIScene s;
    // Hierarchy order: Top first, then Bottom, then an element of the root canvas itself.
    GameObject* top = s.MakeCanvas("Top", s.root, 30);
    GameObject* bottom = s.MakeCanvas("Bottom", s.root, 10);
    GameObject* topImage = s.MakeRect("TopImage", top, {0.5f, 0.5f}, {}, {10, 10});
    GameObject* bottomImage = s.MakeRect("BottomImage", bottom, {0.5f, 0.5f}, {}, {10, 10});
    GameObject* rootImage = s.MakeRect("RootImage", s.root, {0.5f, 0.5f}, {}, {10, 10});
    // A nested canvas without override draws within its parent's layer.
    GameObject* inline_ = s.MakeCanvas("Inline", top, 999);
    // From here its own 999 must be ignored and the 30 of the enclosing canvas used instead.
    inline_->GetComponent<Canvas>()->SetOverrideSorting(false);
    GameObject* inlineImage = s.MakeRect("InlineImage", inline_, {0.5f, 0.5f}, {}, {10, 10});
    EXPECT_EQ(inline_->GetComponent<Canvas>()->EffectiveSortingOrder(), 30);

    // Recollects and lists the names in the order they are drawn. The outer loop must go by
    // layers, since each one names a run of items by its first index and count.
    auto drawOrder = [&]() {
        s.ui.CollectDrawList();
        std::vector<std::string> names;
        for (const UIDrawLayer& layer : s.ui.Layers())
            for (std::size_t i = layer.first; i < layer.first + layer.count; ++i)
                names.push_back(s.ui.Items()[i].graphic->GetGameObject().Name());
        return names;
    };
    EXPECT_EQ(drawOrder(), (std::vector<std::string>{"RootImage", "BottomImage", "TopImage", "InlineImage"}));
    // Changing a canvas' order restacks it.
    bottom->GetComponent<Canvas>()->SetSortingOrder(40);
    // Bottom at 40 now passes Top at 30. InlineImage stays with TopImage, as its canvas does not
    // sort on its own.
    EXPECT_EQ(drawOrder(), (std::vector<std::string>{"RootImage", "TopImage", "InlineImage", "BottomImage"}));
    // Group alpha above a nested canvas still applies to it.
    s.root->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    s.ui.CollectDrawList();
    // The root's group is the only one in this scene and the images have full alpha, so 0.5 must
    // reach each item, nested canvases included.
    for (const UIDrawItem& item : s.ui.Items()) EXPECT_FLOAT_EQ(item.color.a, 0.5f);
    (void)topImage;
    (void)bottomImage;
    (void)rootImage;
    (void)inlineImage;
}
