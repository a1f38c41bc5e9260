// The player's language: every text the player reads comes from one table per language, the
// text resources "Config/Language/zh" (Chinese) and "Config/Language/en" (English), each a
// JSON object of key -> text. Log lines are not player text and stay as they are.
//
// The language in force is, first to last: the run's override (`refract --language`), the
// stored setting "Language" ("zh" or "en"), the system's preferred locale (Chinese for zh,
// English otherwise). SetLanguage applies a language at once: every subscriber of
// OnLanguageChanged (the labels, the forms) shows the new texts.
//
// A key a table lacks shows the other table's text, or the key itself, with one warning per
// key; a table that cannot be read or parsed is logged and leaves its texts to that fallback.
// Process-wide and main-thread only, like the game controller.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Delegate.h"

class SettingManager;

class Localization {
public:
    enum class Language { Chinese, English };

    static constexpr std::string_view SettingKey = "Language";
    static constexpr std::string_view TableFolder = "Config/Language/";

    Localization() = delete;

    static Language Current();
    // "zh" or "en".
    static std::string_view Code(Language language);
    // "zh", "zh_CN", "zh-Hans" -> Chinese; "en", "en_GB" -> English; none for anything else.
    static std::optional<Language> Parse(std::string_view code);

    static void SetLanguage(Language language);
    // The run's override, above the stored setting; none to drop it.
    static void SetRunOverride(std::optional<Language> language);
    static std::optional<Language> RunOverride();
    // Chinese when the system's first preferred locale is Chinese, else English.
    static Language SystemLanguage();
    // The language the rules above choose, with the settings loaded; applies it.
    static void Choose(const SettingManager* setting);
    // Switches to the other language, stores it in the settings and saves them.
    static void Toggle(SettingManager* setting);

    // Whether the current language's table has `key`.
    static bool Has(std::string_view key);
    // The current language's text for `key`.
    static const std::string& Get(std::string_view key);
    // That text with "{0}", "{1}", ... replaced by the values in order.
    static std::string Format(std::string_view key, std::initializer_list<std::string_view> values);

    static engine::Multicast<void()>& OnLanguageChanged();
};
