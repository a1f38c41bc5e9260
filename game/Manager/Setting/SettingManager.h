// The player's settings: text keys to text values, kept in the order keys were first set, and
// persisted in "Setting.txt" in the persistent data folder (format: SettingReader.h).
//
// `LoadDefault` sets the two volumes to "0.8"; `Load` applies the file's entries over what the
// map holds (keys not in the file keep their values; a malformed file is logged as
// "Load setting failure with exception '…'." and the entries before the fault stay applied);
// `Save` replaces the file as a whole with the map's bytes (Files::WriteAtomic): after a save the
// file is exactly the new content, and a save cut short by a crash or a full disk leaves the
// previous file as it was.
//
// Getters of a missing key log "Setting <key> is not exist." and return the empty value; a
// present value that does not parse as the asked type throws `std::invalid_argument`. Numbers
// are read and written with a decimal point whatever the process locale.
//
// A behaviour found in the scene ("SettingManager"); it works on its own as well.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class SettingManager : public engine::Behaviour {
    REFRACT_COMPONENT("SettingManager")

public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    // Takes the file's place from the persistent data folder as it is now.
    SettingManager();

    void LoadDefault();
    void Load();
    void Save();

    void SetSetting(std::string_view key, std::string_view value);

    std::optional<std::string> GetString(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    int GetInt(std::string_view key) const;
    bool GetBool(std::string_view key) const;

    // The shortest decimal text that reads back as `value` through `GetFloat`.
    static std::string FormatFloat(float value);

    const Entries& GetEntries() const { return m_Setting; }
    const std::filesystem::path& FilePath() const { return m_FilePath; }

private:
    const std::string* Find(std::string_view key) const;

    std::filesystem::path m_FilePath;
    Entries m_Setting;
    std::unordered_map<std::string, std::size_t> m_Index;
};
