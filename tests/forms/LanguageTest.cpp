// The player's language: the two text tables, how the language is chosen, the pause menu's
// switch applied at once, scripts that read either language, and real glyphs for every text.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "FormsFixture.h"
#include "Manager/Localization/Localization.h"
#include "Play/HeadlessRunner.h"
#include "UI/Form/InGameForm.h"
#include "UI/Form/PauseMenuForm.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine_ui/UITestScene.h"
#include "support/InkColumns.h"

using namespace forms;
using Language = Localization::Language;

namespace {

// Parses the raw table straight from the resource store, so a test compares the files themselves
// and not what Localization made of them. A file that isn't found fails the expectation and gives
// an empty object, which keeps the parser from throwing on empty text.
nlohmann::json Table(const char* code)
{
    const auto text = engine::ResourceStore::Shared().LoadText(std::string("Config/Language/") + code);
    EXPECT_TRUE(text.has_value()) << code;
    return nlohmann::json::parse(text.value_or("{}"));
}

// Restores the tests' Chinese override, whatever a test did.
class LanguageTest : public ::testing::Test {
protected:
    // Localization is reached through static calls, so its choice outlives the fixture. Without
    // this a test that ends in English would change the texts that later tests compare.
    void TearDown() override
    {
        Localization::SetRunOverride(Language::Chinese);
        Localization::SetLanguage(Language::Chinese);
    }
};

// Splits UTF-8 into code points, because glyphs are looked up and labels are measured per
// character, not per byte. The input must be valid UTF-8, since nothing is checked here.
std::vector<std::uint32_t> CodePoints(const std::string& utf8)
{
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length, and the mask on the next line keeps its payload bits:
        // 0x1F for two bytes, 0x0F for three, 0x07 for four. For "第", bytes E7 AC AC, n is 3 and
        // cp starts at 7; the two following bytes make it 0x1EC and then 0x7B2C.
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        std::uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        // The second condition stops a sequence that is cut off at the end from reading past the
        // string.
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

} // namespace

TEST_F(LanguageTest, BothTablesHoldTheSameKeysAndTheWaveLabels)
{
    const nlohmann::json zh = Table("zh");
    const nlohmann::json en = Table("en");
    ASSERT_TRUE(zh.is_object() && en.is_object());
    // Both directions are needed: this loop finds keys that English lacks, the next one keys that
    // Chinese lacks.
    for (const auto& [key, value] : zh.items()) EXPECT_TRUE(en.contains(key)) << key;
    for (const auto& [key, value] : en.items()) EXPECT_TRUE(zh.contains(key)) << key;
    // The form keeps its own copy of the Chinese format, so the table and the constant must change
    // together.
    EXPECT_EQ(zh["Wave"], InGameForm::WaveFormat);
    EXPECT_EQ(en["Wave"], "Wave {0}");
    Localization::SetLanguage(Language::English);
    EXPECT_EQ(Localization::Format("NextWave", {"3", "12"}), "Next wave in 3 s: 12 enemies");
    // An unknown key comes back as its own text, so a missing entry shows on screen instead of
    // vanishing.
    EXPECT_EQ(Localization::Get("NoSuchKey"), "NoSuchKey");
}

TEST_F(LanguageTest, TheRunOverrideWinsThenTheStoredSettingThenTheSystem)
{
    ScratchDataDir data{"refract_language"};
    struct Case {
        std::optional<Language> override;
        const char* stored; // null: not stored
        Language expected;
    };
    // Asked once from the machine and used as the expected value, so the cases hold whatever
    // language the computer runs in.
    const Language system = Localization::SystemLanguage();
    // The cases go down the order of priority. An override beats the opposite stored code, a
    // stored code decides when there is no override, and an unknown code such as "klingon" counts
    // as if nothing were stored.
    const Case cases[] = {{Language::English, "zh", Language::English}, {Language::Chinese, "en", Language::Chinese},
        {std::nullopt, "en", Language::English}, {std::nullopt, "zh", Language::Chinese}, {std::nullopt, "klingon", system},
        {std::nullopt, nullptr, system}};
    for (const Case& c : cases) {
        SettingManager fresh;
        if (c.stored != nullptr) fresh.SetSetting(Localization::SettingKey, c.stored);
        Localization::SetRunOverride(c.override);
        Localization::Choose(&fresh);
        EXPECT_EQ(Localization::Current(), c.expected) << (c.stored ? c.stored : "none");
    }
    // A region may follow after an underscore or a hyphen. "zhx" must fail, so comparing just the
    // first two letters would not be enough.
    EXPECT_EQ(Localization::Parse("zh_CN"), Language::Chinese);
    EXPECT_EQ(Localization::Parse("en-GB"), Language::English);
    EXPECT_EQ(Localization::Parse("zhx"), std::nullopt);
}

TEST_F(LanguageTest, EveryTextHasRealGlyphsAtEverySize)
{
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    ASSERT_TRUE(fonts.Available());
    for (const char* code : {"zh", "en"}) {
        const nlohmann::json table = Table(code);
        for (const auto& [key, value] : table.items())
            for (std::uint32_t cp : CodePoints(value.get<std::string>())) {
                // Braces mark the places for arguments and a space needs no ink. The digit inside
                // the braces is still checked.
                if (cp == ' ' || cp == '{' || cp == '}') continue;
                for (int size : {12, 18, 24, 36, 48, 72})
                    for (bool bold : {false, true}) {
                        TTF_Font* face = fonts.FaceFor(cp, size, bold);
                        ASSERT_NE(face, nullptr) << code << " " << key;
                        // Having a face isn't enough: SDL_ttf draws a placeholder box for a
                        // character its font lacks, so the face must provide this very glyph.
                        EXPECT_TRUE(TTF_GlyphIsProvided32(face, cp))
                            << code << " " << key << " U+" << std::hex << cp << " at " << std::dec << size;
                    }
            }
    }
}

TEST_F(LanguageTest, TheWaveLabelDrawsInBothLanguagesAtEverySize)
{
    uitest::UIScene s;
    // Wide enough for the longest label: seven characters at size 72, even at a full em each, take
    // 504 of the 1200 units.
    engine::GameObject* go = s.MakeRect("Label", s.root, {0.5f, 0.5f}, {}, {1200, 200}, false);
    auto* text = go->AddComponent<engine::Text>();
    for (Language language : {Language::Chinese, Language::English}) {
        Localization::SetLanguage(language);
        const std::string label = Localization::Format("Wave", {"12"});
        for (int size : {12, 24, 48, 72}) {
            text->SetText("<size=" + std::to_string(size) + ">" + label + "</size>");
            SDL_Surface* picture = text->Rendered(1.0f);
            ASSERT_NE(picture, nullptr) << label << " at " << size;
            // Every character left ink: a column or more per quarter of the size per character.
            EXPECT_GT(InkColumns(picture), static_cast<int>(CodePoints(label).size()) * size / 4) << label << " at " << size;
        }
    }
}

namespace {
class LanguageForms : public FormsWorld {
protected:
    void TearDown() override
    {
        FormsWorld::TearDown();
        Localization::SetRunOverride(Language::Chinese);
        Localization::SetLanguage(Language::Chinese);
    }
    // The path may name the text itself or a button with the text below it. It must exist, since
    // the result of Find is used directly.
    std::string LabelAt(const UIForm& form, const char* path) const
    {
        return form.GetTransform().Find(path)->GetGameObject().GetComponentInChildren<engine::Text>()->GetText();
    }
};
} // namespace

TEST_F(LanguageForms, ThePauseMenuSwitchesTheLanguageAtOnceAndStoresIt)
{
    EnterLevel();
    auto* game = Find<InGameForm>(UIFormId::InGameForm);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(LabelAt(*game, "SafeArea/BuildMenu/Tools/DestroyToggle"), "拆除");
    Press(game->GetTransform().Find("SafeArea/Controls/Btn_Menu")->GetGameObject());
    auto* pause = Find<PauseMenuForm>(UIFormId::PauseMenuForm);
    ASSERT_NE(pause, nullptr);
    // Half a second, longer than the menu's fade, before its buttons are used.
    Frames(30);
    EXPECT_EQ(LabelAt(*pause, "SafeArea/Panel/Btn_Language"), "English");

    Press(pause->GetTransform().Find("SafeArea/Panel/Btn_Language")->GetGameObject());
    // No frame runs between the press and these checks, so the switch itself must rewrite the
    // labels, including those of the HUD beneath the menu. The language button names the language
    // it would switch to.
    EXPECT_EQ(Localization::Current(), Language::English);
    EXPECT_EQ(LabelAt(*pause, "SafeArea/Panel/Btn_MainMenu"), "Main menu");
    EXPECT_EQ(LabelAt(*pause, "SafeArea/Panel/Btn_Language"), "中文");
    EXPECT_EQ(LabelAt(*game, "SafeArea/BuildMenu/Tools/DestroyToggle"), "Remove");
    Frames(1);
    EXPECT_EQ(LabelAt(*game, "SafeArea/Stats/TxtP_Wave"), "Wave 1");
    EXPECT_EQ(setting->GetString(Localization::SettingKey), "en");
    // The file holds the choice for the next start.
    SettingManager reread;
    // A second manager reads the file, so the value held in memory by the first one can't satisfy
    // the check.
    reread.Load();
    EXPECT_EQ(reread.GetString(Localization::SettingKey), "en");

    Press(pause->GetTransform().Find("SafeArea/Panel/Btn_Language")->GetGameObject());
    Frames(1);
    EXPECT_EQ(LabelAt(*game, "SafeArea/Stats/TxtP_Wave"), "第 1 波");
}

TEST_F(LanguageTest, AScriptReadsTheLanguageTheRunAsksFor)
{
    ScratchDataDir data{"refract_language_script"};
    struct Case {
        Language language;
        const char* wave;
        const char* remove;
    };
    for (const Case& c : {Case{Language::English, "Wave 1", "Remove"}, Case{Language::Chinese, "第 1 波", "拆除"}}) {
        // Set before the run starts, because the override outranks a stored setting when the
        // language is chosen.
        Localization::SetRunOverride(c.language);
        const HeadlessRunner::Result result = RunScript(data.Path(), "Config/Map/Map_1",
            std::string("waitfor 3 form LoadingForm closed\n") + "waitfor 1 text InGameForm/SafeArea/Stats/TxtP_Wave " + c.wave +
                "\n" + "expect text InGameForm/SafeArea/BuildMenu/Tools/DestroyToggle " + c.remove + "\n");
        // Run is optional, so it must be checked before the next line reads the failure count.
        ASSERT_TRUE(result.Run.has_value());
        EXPECT_EQ(result.Run->ExpectFailures, 0) << (result.Errors.empty() ? "" : result.Errors.front());
    }
}
