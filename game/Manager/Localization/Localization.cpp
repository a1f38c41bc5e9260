/*
 * Serves player texts from one table per language, held in one process-wide state and loaded on
 * first use. Choose and Toggle decide on a language and hand it to SetLanguage, which records it,
 * loads its table and then notifies subscribers. Get reads the current table, then the other one,
 * then falls back to the key; Format fills in values on top of Get.
 */
#include "Manager/Localization/Localization.h"

#include <SDL.h>

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "Manager/Setting/SettingManager.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// Slot 0 of both arrays is Chinese and slot 1 English, as IndexOf maps them. `warned` holds
// entries such as "en:Title", so a key is reported once for each language that lacks it.
struct State {
    Localization::Language current = Localization::Language::Chinese;
    std::optional<Localization::Language> override;
    Table tables[2];
    bool loaded[2] = {false, false};
    std::set<std::string, std::less<>> warned;
};

State& S()
{
    static State state;
    return state;
}

int IndexOf(Localization::Language language) { return language == Localization::Language::Chinese ? 0 : 1; }

const Table& TableOf(Localization::Language language)
{
    State& s = S();
    const int i = IndexOf(language);
    if (s.loaded[i]) return s.tables[i];
    // Set before the read, so a missing or malformed table is tried and logged once, not on every
    // lookup.
    s.loaded[i] = true;
    const std::string path = std::string(Localization::TableFolder) + std::string(Localization::Code(language));
    const std::optional<std::string> text = engine::ResourceStore::Shared().LoadText(path);
    if (!text) {
        engine::Log::Error("Load '" + path + "' failure.");
        return s.tables[i];
    }
    // Parsing finishes before any text is stored, so malformed JSON leaves the table empty. A
    // single non-string value is skipped with a warning and the other texts still load.
    try {
        const nlohmann::json j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("not an object of texts");
        for (const auto& [key, value] : j.items())
            if (value.is_string())
                s.tables[i][key] = value.get<std::string>();
            else
                engine::Log::Warning(path + ": the text of '" + key + "' is not a string");
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
    }
    return s.tables[i];
}

} // namespace

Localization::Language Localization::Current() { return S().current; }

std::string_view Localization::Code(Language language) { return language == Language::Chinese ? "zh" : "en"; }

std::optional<Localization::Language> Localization::Parse(std::string_view code)
{
    // The third character must be a separator: "zh-Hans" passes, while "zho" and "z" do not. The
    // match is case-sensitive.
    const auto starts = [code](std::string_view prefix) {
        return code.size() >= 2 && code.substr(0, 2) == prefix && (code.size() == 2 || code[2] == '_' || code[2] == '-');
    };
    if (starts("zh")) return Language::Chinese;
    if (starts("en")) return Language::English;
    return std::nullopt;
}

// The language and its table are in place before the callbacks run, so a subscriber that calls Get
// reads the new text. Setting the language already in force notifies nobody.
void Localization::SetLanguage(Language language)
{
    const bool changed = S().current != language;
    S().current = language;
    (void)TableOf(language);
    if (changed) OnLanguageChanged()();
}

void Localization::SetRunOverride(std::optional<Language> language) { S().override = language; }
std::optional<Localization::Language> Localization::RunOverride() { return S().override; }

Localization::Language Localization::SystemLanguage()
{
    Language language = Language::English;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Only the first locale counts: a system preferring English, then Chinese, gets English.
        // The strings belong to the SDL block, so they are read before it is freed.
        if (locales[0].language != nullptr && Parse(locales[0].language) == Language::Chinese) language = Language::Chinese;
        SDL_free(locales);
    }
    return language;
}

void Localization::Choose(const SettingManager* setting)
{
    if (const std::optional<Language> run = RunOverride()) {
        SetLanguage(*run);
        return;
    }
    if (setting != nullptr)
        for (const auto& [key, value] : setting->GetEntries())
            if (key == SettingKey) {
                // An unreadable stored value is not fatal: it is logged and control falls through
                // to the system's language.
                if (const std::optional<Language> stored = Parse(value)) {
                    SetLanguage(*stored);
                    return;
                }
                engine::Log::Warning("Setting Language '" + value + "' is no language; the system's is used.");
            }
    SetLanguage(SystemLanguage());
}

void Localization::Toggle(SettingManager* setting)
{
    const Language next = Current() == Language::Chinese ? Language::English : Language::Chinese;
    // The player's choice holds from now on, over a run's override too.
    SetRunOverride(std::nullopt);
    SetLanguage(next);
    // Without settings the switch still applies, but it is not stored.
    if (setting != nullptr) {
        setting->SetSetting(SettingKey, Code(next));
        setting->Save();
    }
}

bool Localization::Has(std::string_view key)
{
    const Table& table = TableOf(Current());
    return table.find(key) != table.end();
}

// The returned reference stays valid: table entries are not erased or changed once loaded, and map
// nodes do not move.
const std::string& Localization::Get(std::string_view key)
{
    const Language language = Current();
    const Table& table = TableOf(language);
    if (auto it = table.find(key); it != table.end()) return it->second;
    State& s = S();
    if (s.warned.insert(std::string(Code(language)) + ":" + std::string(key)).second)
        engine::Log::Warning("No " + std::string(Code(language)) + " text for '" + std::string(key) + "'.");
    const Table& other = TableOf(language == Language::Chinese ? Language::English : Language::Chinese);
    if (auto it = other.find(key); it != other.end()) return it->second;
    // Kept so the reference stays valid.
    static std::map<std::string, std::string, std::less<>> keys;
    return keys.try_emplace(std::string(key), std::string(key)).first->second;
}

std::string Localization::Format(std::string_view key, std::initializer_list<std::string_view> values)
{
    std::string text = Get(key);
    std::size_t index = 0;
    for (std::string_view value : values) {
        const std::string mark = "{" + std::to_string(index++) + "}";
        // The search resumes after the inserted text, so a value containing its own mark cannot
        // loop forever. For "{0}/{1}" with "3" and "10", the passes give "3/{1}" and then "3/10";
        // marks without a value stay as they are.
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

engine::Multicast<void()>& Localization::OnLanguageChanged()
{
    static engine::Multicast<void()> callbacks;
    return callbacks;
}
