/*
 * Keeps settings as text in an ordered vector, with a hash index from key to position, and
 * converts to numbers or booleans only when a getter asks. Load and LoadDefault both write through
 * SetSetting, so the later call wins: defaults go first, then the file. Failures while loading or
 * saving end in the log, while a value that does not parse throws to the getter's caller.
 */
#include "Manager/Setting/SettingManager.h"

#include "Constant/Setting.h"
#include "Manager/Setting/SettingReader.h"
#include "Manager/Setting/SettingWriter.h"

#include "engine/core/Compat.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <system_error>

REFRACT_REGISTER_COMPONENT(SettingManager)

namespace {

constexpr std::string_view DefaultVolume = "0.8";

std::string_view Trim(std::string_view text)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Marked noreturn so that GetBool may end with this call and no return value.
[[noreturn]] void ThrowFormat(std::string_view key, const std::string& value, std::string_view type)
{
    throw std::invalid_argument("Setting " + std::string(key) + " value '" + value + "' is not " + std::string(type) + ".");
}

void LogMissing(std::string_view key) { engine::Log::Error("Setting " + std::string(key) + " is not exist."); }

} // namespace

SettingManager::SettingManager()
    : m_FilePath(engine::Files::PersistentDataPath() / std::filesystem::path(Constant::Setting::FileName))
{}

void SettingManager::LoadDefault()
{
    SetSetting(Constant::Setting::SoundVolume, DefaultVolume);
    SetSetting(Constant::Setting::MusicVolume, DefaultVolume);
}

void SettingManager::Load()
{
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, leaves the map as it is and logs
    // nothing.
    if (!std::filesystem::exists(m_FilePath, ec)) return;
    try {
        const engine::Files::ReadResult read = engine::Files::ReadFile(m_FilePath, engine::Files::MaxSettingsBytes);
        if (!read.Ok()) throw std::runtime_error(read.Error);
        const auto* data = reinterpret_cast<const std::uint8_t*>(read.Bytes.data());
        // A key repeated in the file keeps its first place in the order and takes its last value.
        SettingReader::Read({data, read.Bytes.size()}, [this](std::string key, std::string value) { SetSetting(key, value); });
    } catch (const std::exception& e) {
        engine::Log::Error("Load setting failure with exception '" + std::string(e.what()) + "'.");
    }
}

void SettingManager::Save()
{
    try {
        // Replaced as a whole, never rewritten in place: a crash or a full disk mid-save leaves
        // the previous file, and a shorter save leaves no stale tail.
        const std::string bytes = SettingWriter::Write(m_Setting);
        // The error text is thrown only to reach the handler below, so the caller of Save learns
        // of a failure through the log alone.
        if (auto error = engine::Files::WriteAtomic(m_FilePath, bytes)) throw std::runtime_error(*error + ".");
    } catch (const std::exception& e) {
        engine::Log::Error("Save setting failure with exception '" + std::string(e.what()) + "'.");
    }
}

void SettingManager::SetSetting(std::string_view key, std::string_view value)
{
    std::string k(key);
    auto found = m_Index.find(k);
    if (found != m_Index.end()) {
        m_Setting[found->second].second = std::string(value);
        return;
    }
    // The position is the size before the append, and k is moved only after the index has copied
    // it. Entries are never erased, so stored positions stay valid.
    m_Index.emplace(k, m_Setting.size());
    m_Setting.emplace_back(std::move(k), std::string(value));
}

// The pointer leads into the vector, so it must not be kept across a SetSetting, which may
// reallocate the entries.
const std::string* SettingManager::Find(std::string_view key) const
{
    auto found = m_Index.find(std::string(key));
    return found == m_Index.end() ? nullptr : &m_Setting[found->second].second;
}

std::optional<std::string> SettingManager::GetString(std::string_view key) const
{
    const std::string* value = Find(key);
    if (value == nullptr) {
        LogMissing(key);
        return std::nullopt;
    }
    return *value;
}

float SettingManager::GetFloat(std::string_view key) const
{
    const std::string* value = Find(key);
    if (value == nullptr) {
        LogMissing(key);
        return 0.0f;
    }
    std::string_view text = Trim(*value);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    float result = 0.0f;
    auto [end, error] = engine::FromChars(text.data(), text.data() + text.size(), result);
    // The whole text must be consumed, so '0.8x' is rejected instead of being read as 0.8.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) ThrowFormat(key, *value, "a decimal number");
    return result;
}

int SettingManager::GetInt(std::string_view key) const
{
    const std::string* value = Find(key);
    if (value == nullptr) {
        LogMissing(key);
        return 0;
    }
    std::string_view text = Trim(*value);
    // std::from_chars accepts no leading plus, so one is dropped: '+12' reads as 12, while '+-5'
    // keeps its plus and is rejected.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    std::int32_t result = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // '2147483648' is out of range and '1.0' stops at the point, so both throw.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) ThrowFormat(key, *value, "a 32-bit integer");
    return result;
}

bool SettingManager::GetBool(std::string_view key) const
{
    const std::string* value = Find(key);
    if (value == nullptr) {
        LogMissing(key);
        return false;
    }
    std::string_view text = Trim(*value);
    // Only the setting's text is folded, so word must be given in lower case. ' TRUE ' is trimmed
    // and matches, while '1' matches neither word and throws.
    auto equalsIgnoringCase = [text](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    ThrowFormat(key, *value, "True or False");
}

std::string SettingManager::FormatFloat(float value)
{
    char buffer[32];
    auto [end, error] = engine::ToChars(buffer, buffer + sizeof(buffer), value);
    (void)error; // 32 characters hold every float
    // The length comes from end, so no terminating zero is needed in the buffer.
    return std::string(buffer, end);
}
