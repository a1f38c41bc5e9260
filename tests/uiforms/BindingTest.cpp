/*
 * Checks the chain that binds a form's controls to its fields by object name. A naming rule splits
 * a name such as Btn_Start into a field and a component type, the generator writes an ordered
 * component list into the template and matching indexed fetches into the source, and the bind tool
 * answers those fetches at run time. List order is therefore the contract between the generated
 * halves. The tests take each stage alone, then a whole sample form, and compare the committed
 * generated files with fresh output.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Extension/ComponentAutoBindTool/AutoBindCodeGenerator.h"
#include "Extension/ComponentAutoBindTool/ComponentAutoBindTool.h"
#include "Extension/ComponentAutoBindTool/DefaultAutoBindRuleHelper.h"
#include "UI/Component/CommonButton.h"
#include "UI/Component/CommonToggle.h"
#include "UIFormsFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "uiforms/SampleForm.h"

using namespace engine;

TEST(AutoBindRule, TheNamingRuleTable)
{
    struct Case {
        const char* name;
        bool valid;
        std::vector<std::string> fields;
        std::vector<std::string> types;
        const char* error; // logged error, or null
    };
    // The last part of a name is the suffix and each part before it is a prefix yielding one
    // field, so Img_Btn_Close gives Img_Close and Btn_Close. An unknown prefix makes the result
    // false but keeps the fields already found: Img_Foo_Bar still gives Img_Bar. A name with no
    // underscore, such as Start, is refused without logging, while a trailing underscore leaves an
    // empty suffix and is accepted.
    const Case cases[] = {
        {"Btn_Start", true, {"Btn_Start"}, {"CommonButton"}, nullptr},
        {"TxtP_Wave", true, {"TxtP_Wave"}, {"engine.Text"}, nullptr},
        {"Trans_Content", true, {"Trans_Content"}, {"engine.RectTransform"}, nullptr},
        {"Start", false, {}, {}, nullptr},
        {"Img_Btn_Close", true, {"Img_Close", "Btn_Close"}, {"engine.Image", "CommonButton"}, nullptr},
        // The empty prefix between two "_" is not in the table; what came before stays.
        {"Btn__Start", false, {"Btn_Start"}, {"CommonButton"}, "Btn__Start的命名中不存在对应的组件类型，绑定失败"},
        {"Foo_Bar", false, {}, {}, "Foo_Bar的命名中Foo不存在对应的组件类型，绑定失败"},
        {"Img_Foo_Bar", false, {"Img_Bar"}, {"engine.Image"}, "Img_Foo_Bar的命名中Foo不存在对应的组件类型，绑定失败"},
        {"Tog_", true, {"Tog_"}, {"CommonToggle"}, nullptr},
    };
    DefaultAutoBindRuleHelper rule;
    for (const Case& c : cases) {
        LogCapture log;
        std::vector<std::string> fields, types;
        EXPECT_EQ(rule.IsValidBind(std::string_view(c.name), fields, types), c.valid) << c.name;
        EXPECT_EQ(fields, c.fields) << c.name;
        EXPECT_EQ(types, c.types) << c.name;
        if (c.error != nullptr) {
            EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.name;
        } else {
            // Counts lines of every captured level, so a plain refusal must not leave even a
            // warning.
            EXPECT_EQ(log.Lines().size(), 0u) << c.name;
        }
    }
    const char* order[] = {"Trans", "OldAnim", "NewAnim", "Rect", "Canvas", "Group", "VGroup", "HGroup", "GGroup", "TGroup",
        "Btn", "Img", "RImg", "Txt", "TxtP", "Input", "Slider", "Mask", "Mask2D", "Tog", "Sbar", "SRect", "Drop"};
    // An assertion that ends the test on a mismatch, because the loop below indexes both lists up
    // to 22.
    ASSERT_EQ(rule.Prefixes().size(), 23u);
    for (std::size_t i = 0; i < 23; ++i) EXPECT_EQ(rule.Prefixes()[i].first, order[i]);
    // The interface form reads the object's name.
    Scene scene;
    GameObject* go = scene.CreateGameObject("Slider_Music");
    std::vector<std::string> fields, types;
    IAutoBindRuleHelper& asInterface = rule;
    EXPECT_TRUE(asInterface.IsValidBind(*go, fields, types));
    EXPECT_EQ(fields, std::vector<std::string>{"Slider_Music"});
}

TEST(ComponentAutoBindTool, FetchByIndexAndKind)
{
    Scene scene;
    GameObject* root = scene.CreateGameObject("Form");
    auto* tool = root->AddComponent<ComponentAutoBindTool>();
    auto* button = scene.CreateGameObject("Btn_A", &root->GetTransform())->AddComponent<CommonButton>();
    auto* toggle = scene.CreateGameObject("Tog_B", &root->GetTransform())->AddComponent<CommonToggle>();
    // The order of these calls sets the indices used below: the button is 0 and the toggle 1.
    tool->AddBindCom(button);
    tool->AddBindCom(toggle);
    {
        LogCapture log;
        EXPECT_EQ(tool->GetBindComponent<CommonButton>(0), button);
        EXPECT_EQ(tool->GetBindComponent<CommonButton>(1), toggle); // a toggle is a button
        EXPECT_EQ(log.Lines().size(), 0u);
    }
    struct Case {
        int index;
        bool asToggle;
        const char* error;
    };
    // Index 0 exists but holds a plain button, so asking for a toggle reports a wrong kind; 2 is
    // one past the last entry and -1 is below the first, so both report a bad index.
    const Case failures[] = {{0, true, "类型无效"}, {2, false, "索引无效"}, {-1, false, "索引无效"}};
    for (const Case& c : failures) {
        LogCapture log;
        Component* got = c.asToggle ? static_cast<Component*>(tool->GetBindComponent<CommonToggle>(c.index))
                                    : tool->GetBindComponent<CommonButton>(c.index);
        EXPECT_EQ(got, nullptr) << c.index;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.index;
    }
    // A destroyed entry is a wrong kind too.
    scene.Destroy(&toggle->GetGameObject());
    // Destruction is carried out here, and the toggle pointer must not be used afterwards. The
    // entry keeps its slot, which is why index 1 reports a wrong kind and not a bad index.
    scene.FlushDestroyed();
    LogCapture log;
    EXPECT_EQ(tool->GetBindComponent<CommonButton>(1), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "类型无效"));
}

TEST(ComponentAutoBindTool, TheSampleFormBindsItsControls)
{
    uiforms::UIFormsScene s;
    auto templ = s.store.LoadTemplate("Prefab/UIForm/SampleForm");
    ASSERT_NE(templ, nullptr);
    // Starts after the scene and template are loaded, so the error count covers only instantiating
    // and initialising the form.
    LogCapture log;
    GameObject* go = s.scene.Instantiate(*templ, &s.manager->GetUIGroup(UIGroupId::Normal)->GetTransform());
    auto* form = go->GetComponent<SampleForm>();
    ASSERT_NE(form, nullptr);
    // Initialising is what fetches the controls into the fields; the getters below read those
    // fields.
    form->OnInit(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    ASSERT_NE(form->Title(), nullptr);
    EXPECT_EQ(form->Title()->GetText(), "<b>第 1 波</b>");
    ASSERT_NE(form->StartButton(), nullptr);
    EXPECT_EQ(form->StartButton()->GetGameObject().Name(), "Btn_Start");
    ASSERT_NE(form->SoundToggle(), nullptr);
    ASSERT_NE(form->Volume(), nullptr);
    EXPECT_FLOAT_EQ(form->Volume()->Value(), 0.5f);
}

TEST(AutoBindGenerator, RegeneratingTheCommittedFilesChangesNothing)
{
    const std::filesystem::path source = std::filesystem::path(REFRACT_SOURCE_DATA_DIR).parent_path();
    struct Set {
        std::string resources, out, formInclude, headerInclude;
        std::vector<std::string> forms;
    };
    // Two sets with their own folders and include patterns: the game's forms are listed from its
    // resources, so a new form is covered without touching this test, while the test data names
    // its single form.
    std::vector<Set> sets;
    const std::string gameResources = (source / "data/Resources").string();
    sets.push_back({gameResources, (source / "game/UI/BindComponent").string(), "UI/Form/{}.h",
        "UI/BindComponent/{}.BindComponents.h", AutoBindCodeGenerator::FormNames(gameResources)});
    sets.push_back({uiforms::TestResources().string(), (source / "tests/uiforms/BindComponent").string(), "uiforms/{}.h",
        "uiforms/BindComponent/{}.BindComponents.h", {"SampleForm"}});
    for (const Set& set : sets) {
        for (const std::string& form : set.forms) {
            std::vector<std::string> changed, errors;
            EXPECT_TRUE(AutoBindCodeGenerator::Regenerate(
                set.resources, set.out, form, set.formInclude, set.headerInclude, false, changed, errors))
                << form;
            EXPECT_EQ(errors, std::vector<std::string>{}) << form;
            // An empty list means the regenerated text equals the committed files; a form edited
            // without running the generator is named here.
            EXPECT_EQ(changed, std::vector<std::string>{}) << form << ": run tools/autobind";
        }
    }
}

TEST(AutoBindGenerator, ListOrderFieldsAndProblems)
{
    // Btn_B has a bound child and Trans_Content lists no components, yet all three get fields.
    const char* templ = R"({"Name": "F", "Children": [
        {"Name": "Btn_B", "Components": [{"Type": "CommonButton"}],
         "Children": [{"Name": "TxtP_Inner", "Components": [{"Type": "engine.Text"}]}]},
        {"Name": "Trans_Content"}
    ]})";
    AutoBindCodeGenerator::Output out;
    std::vector<std::string> errors;
    ASSERT_TRUE(AutoBindCodeGenerator::Generate(templ, "F", "UI/Form/F.h", "UI/BindComponent/F.BindComponents.h", out, errors));
    // Parents come before their children and children before the next sibling, so Btn_B is 0,
    // TxtP_Inner 1 and Trans_Content 2, the index expected in the generated fetch below.
    EXPECT_EQ(out.fields, (std::vector<std::string>{"m_Btn_B", "m_TxtP_Inner", "m_Trans_Content"}));
    EXPECT_NE(out.templateText.find("\"Btn_B:CommonButton\""), std::string::npos);
    // The path starts below the root, so F is not part of it.
    EXPECT_NE(out.templateText.find("\"Btn_B/TxtP_Inner:engine.Text\""), std::string::npos);
    EXPECT_NE(
        out.sourceText.find("m_Trans_Content = autoBindTool->GetBindComponent<engine::RectTransform>(2);"), std::string::npos);
    EXPECT_NE(out.headerText.find("engine::Handle<CommonButton> m_Btn_B;"), std::string::npos);

    // Btn_A lacks the component its prefix calls for, and two siblings share the name Img_X.
    const char* broken = R"({"Name": "F", "Children": [
        {"Name": "Btn_A"}, {"Name": "Mask_M", "Components": [{"Type": "engine.Mask"}]},
        {"Name": "Img_X", "Components": [{"Type": "engine.Image"}]}, {"Name": "Img_X", "Components": [{"Type": "engine.Image"}]}
    ]})";
    errors.clear();
    EXPECT_FALSE(AutoBindCodeGenerator::Generate(broken, "F", "a", "b", out, errors));
    // Generation carries on past the first problem and reports three in one run; the size is
    // asserted before the first is read.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("'Btn_A' has no CommonButton"), std::string::npos);
    errors.clear();
    EXPECT_FALSE(AutoBindCodeGenerator::Generate("not json", "F", "a", "b", out, errors));
    std::vector<std::string> changed;
    errors.clear();
    // The form name is refused for its path characters, with a single error.
    EXPECT_FALSE(AutoBindCodeGenerator::Regenerate("/tmp", "/tmp", "../etc", "a", "b", false, changed, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not a form name"), std::string::npos);
}
