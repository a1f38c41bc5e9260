/*
 * Builds objects from template files in the test data folder and checks the result, the logged
 * errors and the folder listing. The path runs from the resource store, which loads a template by
 * a path without extension, to the scene, which clones it. A test component exposes its fields
 * through Reflect, so the template can fill in values and references, and it records its Awake so
 * the order of creation can be checked.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
class Linker : public Behaviour {
    REFRACT_COMPONENT("Test.Linker")
public:
    std::string Label;
    int Power = 0;
    float Speed = 0;
    Handle<Linker> Barrel;
    Handle<GameObject> Base;
    Handle<GameObject> Self;
    int awakeCount = 0;
    Vec3 positionAtAwake{};
    // The strings are the field names that templates use; data with a name not listed here is
    // reported as an unknown field. The two members that record Awake are left out, so they hold
    // just what Awake wrote.
    void Reflect(FieldVisitor& v) override
    {
        v.Field("Label", Label);
        v.Field("Power", Power);
        v.Field("Speed", Speed);
        v.Field("Barrel", Barrel);
        v.Field("Base", Base);
        v.Field("Self", Self);
    }
    void Awake() override
    {
        ++awakeCount;
        // Keeps the position as it was at that moment. Reading it later could not show whether the
        // clone was placed before or after Awake.
        positionAtAwake = GetTransform().Position();
    }
};
REFRACT_REGISTER_COMPONENT(Linker)

ResourceStore Store() { return ResourceStore(std::filesystem::path(REFRACT_TEST_DATA_DIR) / "engine/Resources"); }
} // namespace

TEST(Template, CloneResolvesReferencesInsideTheClone)
{
    ResourceStore store = Store();
    auto templ = store.LoadTemplate("Prefab/Turret");
    ASSERT_NE(templ, nullptr);
    Scene scene;
    GameObject* holder = scene.CreateGameObject("Holder");
    LogCapture log;
    GameObject* a = scene.Instantiate(*templ, &holder->GetTransform(), {5, 5, 0}, 90.0f);
    // A second clone of the same template, needed to show that references do not leak from one
    // clone to the other.
    GameObject* b = scene.Instantiate(*templ, nullptr, {0, 0, 0}, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    Linker* la = a->GetComponent<Linker>();
    ASSERT_NE(la, nullptr);
    EXPECT_EQ(la->Label, "gun");
    EXPECT_EQ(la->Power, 3);
    EXPECT_FLOAT_EQ(la->Speed, 1.5f);
    EXPECT_EQ(a->Layer(), Layers::NameToLayer("Wall"));
    EXPECT_EQ(a->GetTransform().Parent(), &holder->GetTransform());
    // Placed before the creation step ran.
    EXPECT_FLOAT_EQ(la->positionAtAwake.x, 5.0f);
    // References point into the same clone, not the other one.
    ASSERT_TRUE(la->Barrel);
    EXPECT_TRUE(la->Barrel->GetTransform().IsChildOf(a->GetTransform()));
    EXPECT_EQ(la->Base.Get(), &a->GetTransform().Find("Base")->GetGameObject());
    EXPECT_EQ(la->Self.Get(), a);
    EXPECT_NE(la->Barrel.Get(), b->GetComponent<Linker>()->Barrel.Get());
    // The inactive child was not created yet: its Awake waits for activation.
    EXPECT_EQ(la->Barrel->awakeCount, 0);
    // Activating the child runs its pending Awake during this call, so the count goes from 0 to 1
    // with no frame.
    la->Barrel->GetGameObject().SetActive(true);
    EXPECT_EQ(la->Barrel->awakeCount, 1);
    // Rotated 90 degrees: the child at local (0, 1) lies to the left of the root.
    Vec3 basePos = la->Base->GetTransform().Position();
    // The turn takes the local (0, 1) to (-1, 0), and the root's position (5, 5) moves that to (4,
    // 5).
    EXPECT_NEAR(basePos.x, 4.0f, 1e-5f);
    EXPECT_NEAR(basePos.y, 5.0f, 1e-5f);
}

TEST(Template, BadTemplateLogsOnceNamingTemplateAndFieldAndStillBuilds)
{
    ResourceStore store = Store();
    auto templ = store.LoadTemplate("Prefab/Broken");
    ASSERT_NE(templ, nullptr);
    Scene scene;
    // Capturing starts after the template has loaded, so the messages checked below come from
    // building the clone.
    LogCapture log;
    GameObject* first = scene.Instantiate(*templ);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template 'Prefab/Broken'"));
    EXPECT_TRUE(log.Contains("No.SuchComponent: unknown component type"));
    EXPECT_TRUE(log.Contains("Power: expected an integer"));
    EXPECT_TRUE(log.Contains("Missing: unknown field"));
    EXPECT_TRUE(log.Contains("Barrel: no object at path 'Nowhere'"));
    Linker* l = first->GetComponent<Linker>();
    ASSERT_NE(l, nullptr);
    // The value of the wrong type is skipped and the field keeps its default; the component itself
    // is still added.
    EXPECT_EQ(l->Power, 0);
    const std::size_t errors = log.Count(LogLevel::Error);
    scene.Instantiate(*templ);
    EXPECT_EQ(log.Count(LogLevel::Error), errors); // reported once, not per clone

    // Text that cannot be parsed, a missing file and a path leading out of the folder each give
    // null instead of a template.
    EXPECT_EQ(Template::Parse("Prefab/NotJson", "{ nope"), nullptr);
    EXPECT_EQ(store.LoadTemplate("Prefab/Missing"), nullptr);
    EXPECT_EQ(store.LoadTemplate("../secrets"), nullptr);
}

TEST(ResourceStore, FolderListingIsSortedByFileNameAndTextsOnly)
{
    ResourceStore store = Store();
    auto texts = store.LoadAllTexts("Config/Map");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].name, "Map_1");
    // Names are sorted as text, not by number: Map_10 comes before Map_2 because '1' is less than
    // '2'.
    EXPECT_EQ(texts[1].name, "Map_10");
    EXPECT_EQ(texts[2].name, "Map_2");
    EXPECT_EQ(texts[0].path, "Config/Map/Map_1");
    EXPECT_NE(texts[0].text.find("\"Id\": 1"), std::string::npos);
    EXPECT_TRUE(store.LoadText("Config/Map/Map_2").has_value());
    EXPECT_FALSE(store.LoadText("Config/Map/notes").has_value());
}
