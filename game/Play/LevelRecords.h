// The best run of every level, kept in the data folder ("Records.json", beside it the journal
// of each record under "Records/"): the highest wave reached, then the most kills, with the
// date it was made. The journal lets `refract --replay` show how the record was made.
//
// The file is outside input: it is read through the capped reader, and a broken one (or a
// broken entry) is logged and treated as holding no records, so a new best replaces it. Both
// files are written atomically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

class Journal;

class LevelRecords {
public:
    static constexpr const char* FileName = "Records.json";
    static constexpr const char* FolderName = "Records";
    static constexpr std::uint64_t MaxBytes = 1u << 20;

    struct Record {
        std::int32_t Wave = 0;
        std::int32_t Kills = 0;
        std::string Date; // YYYY-MM-DD, local time
        // Relative to the data folder.
        std::string Journal;
        bool BetterThan(const Record& other) const;
        bool operator==(const Record&) const = default;
    };

    // Keyed by the level's name in its journal ("Config/Map/Map_1").
    static std::map<std::string, Record> Load();
    static std::optional<Record> Of(const std::string& level);
    // Keeps the run when it beats the level's record (or the level has none); true when kept.
    static bool Offer(const ::Journal& run, std::int32_t wave, std::int32_t kills, const std::string& date);
    // Today's date, local time, as YYYY-MM-DD.
    static std::string Today();
    // "Wave 5 · 40 kills" (in the player's language) and the date on a second line.
    static std::string Describe(const Record& record);

private:
    static std::filesystem::path Folder();
};
