/*
 * Keeps the best run of each level: a JSON list of wave, kills, date and journal path, with the
 * journals in files beside it. Load reads that list, and Offer rewrites it when a run earns a
 * place. A record counts only while its journal still loads and fits the level as it is now, which
 * Of, Current and Offer all ask of WhyNotCurrent. No records are held in memory between calls
 * here; each call reads the files again.
 */
#include "Play/LevelRecords.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "Manager/Localization/Localization.h"
#include "Play/Journal.h"
#include "Play/RunJournal.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace {

// A file name for a level name: letters, digits, '-' and '_' kept, the rest '_'.
std::string FileNameOf(const std::string& level)
{
    // Works byte by byte, so "Config/Map/Map_1" becomes "Config_Map_Map_1" and a letter outside
    // ASCII turns into one '_' for each of its UTF-8 bytes.
    std::string name;
    for (const char c : level) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        name += plain ? c : '_';
    }
    // The cut comes before the suffix is added, so a long name still ends in ".journal" and the
    // result is at most 128 bytes.
    return name.substr(0, 120) + ".journal";
}

} // namespace

bool LevelRecords::Record::BetterThan(const Record& other) const
{
    // The wave decides and kills only break a tie: wave 12 with 90 kills beats wave 11 with 300.
    // Equal results are not better, so Offer keeps the earlier record.
    return Wave != other.Wave ? Wave > other.Wave : Kills > other.Kills;
}

std::filesystem::path LevelRecords::Folder() { return engine::Files::PersistentDataPath(); }

std::map<std::string, LevelRecords::Record> LevelRecords::Load()
{
    std::map<std::string, Record> records;
    const std::filesystem::path path = Folder() / FileName;
    std::error_code ec;
    // A missing file is normal before the first record, so it gives an empty map without a
    // warning.
    if (!std::filesystem::exists(path, ec)) return records;
    engine::Files::ReadResult read = engine::Files::ReadFile(path, MaxBytes);
    if (!read.Ok()) {
        engine::Log::Warning("The level records cannot be read: " + read.Error);
        return records;
    }
    // The false turns exceptions off: broken JSON gives a discarded value, which fails the
    // is_object test below.
    const nlohmann::json j = nlohmann::json::parse(read.Bytes, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Warning(std::string(FileName) + " is not a JSON object; the level records start afresh");
        return records;
    }
    for (const auto& [level, entry] : j.items()) {
        // On an entry that is not an object, find returns end() and does not throw, so these
        // lookups may come before the type check.
        const auto wave = entry.find("Wave");
        const auto kills = entry.find("Kills");
        const auto date = entry.find("Date");
        const auto journal = entry.find("Journal");
        if (!entry.is_object() || wave == entry.end() || !wave->is_number_integer() || kills == entry.end() ||
            !kills->is_number_integer() || date == entry.end() || !date->is_string() || journal == entry.end() ||
            !journal->is_string()) {
            // One broken entry costs only itself. Offer writes back just what Load returned, so
            // the entry is gone from the file once a new record is written.
            engine::Log::Warning(std::string(FileName) + ": the record of " + level + " is broken and left out");
            continue;
        }
        Record r;
        r.Wave = static_cast<std::int32_t>(wave->get<std::int64_t>());
        r.Kills = static_cast<std::int32_t>(kills->get<std::int64_t>());
        r.Date = date->get<std::string>().substr(0, 10);
        r.Journal = journal->get<std::string>();
        records[level] = r;
    }
    return records;
}

// Returns nothing when the record holds, otherwise a sentence without its ending, to which each
// caller adds what it does about it. The order matters: the journal must load before its level
// name and its fit can be examined.
std::optional<std::string> LevelRecords::WhyNotCurrent(const std::string& level, const Record& record)
{
    const std::string name = "The record of " + level;
    Journal::ParseResult journal = ::Journal::Load(Folder() / record.Journal);
    if (!journal.Value) return name + " cannot be checked against the level: " + journal.Error;
    if (journal.Value->Level != level) return name + " was made on another level (" + journal.Value->Level + ")";
    std::string error;
    if (!RunJournal::FittingLevel(*journal.Value, record.Journal, error))
        return name + " was not made on the level as it is now: " + error;
    return std::nullopt;
}

std::map<std::string, LevelRecords::Record> LevelRecords::Current()
{
    std::map<std::string, Record> records = Load();
    std::erase_if(records, [](const auto& entry) {
        // Loads one journal per record, so the cost grows with the number of levels played; Of
        // checks just the level it is asked about.
        const std::optional<std::string> why = WhyNotCurrent(entry.first, entry.second);
        if (why) engine::Log::Warning(*why + "; it is not shown as the level's best");
        return why.has_value();
    });
    return records;
}

std::optional<LevelRecords::Record> LevelRecords::Of(const std::string& level)
{
    std::map<std::string, Record> records = Load();
    const auto found = records.find(level);
    if (found == records.end()) return std::nullopt;
    if (std::optional<std::string> why = WhyNotCurrent(level, found->second)) {
        engine::Log::Warning(*why + "; it is not the level's best");
        return std::nullopt;
    }
    return found->second;
}

bool LevelRecords::Offer(const ::Journal& run, std::int32_t wave, std::int32_t kills, const std::string& date)
{
    if (run.Level.empty()) return false;
    std::map<std::string, Record> records = Load();
    // The journal path is stored relative to Folder(), and every use joins the two again.
    Record candidate{wave, kills, date, std::string(FolderName) + "/" + FileNameOf(run.Level)};
    if (const auto found = records.find(run.Level); found != records.end()) {
        // A record that no longer fits is replaced whatever its score, so a run at wave 3 can take
        // the place of an outdated wave 20. Only a valid record has to be beaten.
        if (std::optional<std::string> why = WhyNotCurrent(run.Level, found->second))
            engine::Log::Info(*why + "; this run replaces it");
        else if (!candidate.BetterThan(found->second))
            return false;
    }

    // The error is not examined here because a folder that could not be made shows up as a failed
    // Save on the next line.
    std::error_code ec;
    std::filesystem::create_directories(Folder() / FolderName, ec);
    // The journal goes first: if it cannot be saved, the list on disk stays as it was and does not
    // name the new run.
    if (std::optional<std::string> error = run.Save(Folder() / candidate.Journal)) {
        engine::Log::Error("Cannot keep the record's journal: " + *error);
        return false;
    }
    records[run.Level] = candidate;
    // The ordered type keeps the fields in the order given below instead of sorting them by name.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [level, r] : records)
        j[level] = {{"Wave", r.Wave}, {"Kills", r.Kills}, {"Date", r.Date}, {"Journal", r.Journal}};
    if (std::optional<std::string> error = engine::Files::WriteAtomic(Folder() / FileName, j.dump(2) + "\n")) {
        engine::Log::Error("Cannot write the level records: " + *error);
        return false;
    }
    return true;
}

std::string LevelRecords::Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The date is the player's local one. Its ten characters and the terminator fit in text, and
    // match the ten that Load keeps.
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::string LevelRecords::Describe(const Record& record)
{
    // The translated "Record" text receives the wave first and the kills second, so translations
    // depend on that order.
    return Localization::Format("Record", {std::to_string(record.Wave), std::to_string(record.Kills)}) + "\n" + record.Date;
}
