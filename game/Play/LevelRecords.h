// The best run of every level, kept in the data folder ("Records.json", beside it the journal
// of each record under "Records/"): the highest wave reached, then the most kills, with the
// date it was made. The journal lets `refract --replay` show how the record was made.
//
// The file is outside input: it is read through the capped reader, and a broken one (or a
// broken entry) is logged and treated as holding no records, so a new best replaces it. Both
// files are written atomically.
//
// A record counts only for the level text and building catalogue it was made on, as its
// journal tells: one whose journal is gone, unreadable, or made on another version of the
// level (or another catalogue) is not the level's best. It is not shown, and the next run
// offered replaces it; until then it stays in the file as it was.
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

    // Every stored record, those that no longer count included, keyed by the level's name in
    // its journal ("Config/Map/Map_1").
    static std::map<std::string, Record> Load();
    // The stored records that count; each one left out is logged.
    static std::map<std::string, Record> Current();
    // The level's record when it counts.
    static std::optional<Record> Of(const std::string& level);
    // None when the record counts for the level as it is now, else why not.
    static std::optional<std::string> WhyNotCurrent(const std::string& level, const Record& record);
    // Keeps the run when it beats the level's record (or the level has none that counts);
    // true when kept.
    static bool Offer(const ::Journal& run, std::int32_t wave, std::int32_t kills, const std::string& date);
    // Today's date, local time, as YYYY-MM-DD.
    static std::string Today();
    // "Wave 5 · 40 kills" (in the player's language) and the date on a second line.
    static std::string Describe(const Record& record);

private:
    static std::filesystem::path Folder();
};
