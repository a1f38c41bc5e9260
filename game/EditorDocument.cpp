/*
 * Keeps one level in memory and changes it through whole-level snapshots. Each edit method checks
 * or clamps its input, then passes a lambda to Edit, which records the earlier level only if
 * something really changed; Undo and Redo move snapshots between two stacks. Opening a level
 * replaces it outside that history and empties both stacks. Save checks the name, writes the file
 * and remembers its path, which SaveWouldReplace later compares with the target, so a caller has
 * to ask that before calling Save.
 */
#include "EditorDocument.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "Core/LevelFile.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace {

using Core::TileContentType;
using Core::TileData;

// A name is quoted in messages with control characters made visible, so a hostile name
// cannot forge log lines.
std::string Printable(std::string_view text)
{
    // Works byte by byte: "a\nb" becomes "a?b", while bytes from 0x80 up pass through, so UTF-8
    // text stays intact.
    std::string out;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    return out;
}

std::string WithoutJsonEnding(std::string name)
{
    constexpr std::string_view ending = ".json";
    // The name must be longer than the ending, so ".json" alone is kept rather than becoming
    // empty. Case is ignored and one ending is removed: "Map.JSON" gives "Map", "a.json.json"
    // gives "a.json".
    if (name.size() > ending.size()) {
        const std::string_view tail = std::string_view(name).substr(name.size() - ending.size());
        const bool same = std::equal(tail.begin(), tail.end(), ending.begin(),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
        if (same) name.resize(name.size() - ending.size());
    }
    return name;
}

// The largest side a level may have beside the other side: within MaxSide and MaxCells.
std::int32_t LargestSide(std::int32_t other)
{
    // Dividing instead of multiplying the sides avoids integer overflow, and the max with 1 avoids
    // division by zero.
    return std::min(Core::LevelFile::MaxSide, Core::LevelFile::MaxCells / std::max(other, 1));
}

bool IsReservedDeviceName(std::string_view stem)
{
    std::string upper;
    for (char c : stem) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* name : {"CON", "PRN", "AUX", "NUL", "CLOCK$"})
        if (upper == name) return true;
    // Matches COM0 to COM9 and LPT0 to LPT9; the length test comes first so that upper[3] exists.
    if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '0' && upper[3] <= '9')
        return true;
    return false;
}

} // namespace

EditorDocument::EditorDocument()
{
    m_MapData.Height = NewHeight;
    m_MapData.Width = NewWidth;
    m_MapData.Name = "Map";
    m_MapData.InitialMana = NewInitialMana;
}

// --- edits ----------------------------------------------------------------------------------

template <class Change>
EditorDocument::Outcome EditorDocument::Edit(Change&& change)
{
    // The full copy is taken before the change runs, because it serves both as the comparison and
    // as the undo entry. An edit that leaves the level equal adds no undo step and keeps the redo
    // stack.
    Core::MapData before = m_MapData;
    change();
    if (m_MapData == before) return Outcome::Unchanged;
    m_Undo.push_back(std::move(before));
    // One entry is added at a time, so dropping the single oldest one is enough to restore the
    // limit.
    if (m_Undo.size() > MaxUndo) m_Undo.erase(m_Undo.begin());
    m_Redo.clear();
    return Outcome::Changed;
}

EditorDocument::Outcome EditorDocument::Paint(std::int32_t x, std::int32_t y, std::int32_t brush, bool occupied)
{
    if (x < 0 || y < 0 || x >= m_MapData.Width || y >= m_MapData.Height) return Outcome::Refused;
    // Refused before Edit, so neither the level nor the history is touched. Roads and spawn points
    // may still be painted on an occupied cell, since they set only the content type.
    if ((brush == Wall || brush == Heart) && occupied && m_MapData.GetTileData(x, y) != nullptr) return Outcome::Refused;
    return Edit([&] {
        TileData* record = m_MapData.GetTileData(x, y);
        if (record == nullptr) {
            TileData fresh;
            fresh.X = x;
            fresh.Y = y;
            m_MapData.Tiles.push_back(fresh);
            // The pointer is taken after push_back, which may move the whole array.
            record = &m_MapData.Tiles.back();
        }
        switch (brush) {
        case Wall:
            if (!occupied) record->BuildingId = TileData::WallBuildingId;
            break;
        case SpawnPoint: record->ContentType = TileContentType::SpawnPoint; break;
        case Road: record->ContentType = TileContentType::Road; break;
        case Heart:
            if (!occupied) {
                record->ContentType = TileContentType::Destination;
                record->BuildingId = HeartBuildingId;
            }
            break;
        default: break;
        }
    });
}

EditorDocument::Outcome EditorDocument::Erase(std::int32_t x, std::int32_t y)
{
    if (x < 0 || y < 0 || x >= m_MapData.Width || y >= m_MapData.Height) return Outcome::Refused;
    const TileData* record = m_MapData.GetTileData(x, y);
    if (record == nullptr) return Outcome::Refused;
    // An index is kept instead of the pointer. Only this one record goes; any other record for the
    // same cell stays in the list.
    const auto index = record - m_MapData.Tiles.data();
    return Edit([&] { m_MapData.Tiles.erase(m_MapData.Tiles.begin() + index); });
}

EditorDocument::Outcome EditorDocument::SpawnWall()
{
    return Edit([&] { Core::MapData::AddWalls(m_MapData); });
}

EditorDocument::Outcome EditorDocument::ClearTiles()
{
    return Edit([&] { m_MapData.Tiles.clear(); });
}

EditorDocument::Outcome EditorDocument::SetName(std::string name)
{
    name = WithoutJsonEnding(std::move(name));
    return Edit([&] { m_MapData.Name = std::move(name); });
}

EditorDocument::Outcome EditorDocument::SetWidth(std::int32_t width)
{
    // Clamped before Edit, so a request beyond the limit that lands on the current width counts as
    // unchanged.
    width = std::clamp(width, 1, LargestSide(m_MapData.Height));
    return Edit([&] {
        m_MapData.Width = width;
        // Width 10 keeps columns 0 to 9. Dropping the records in the same edit lets one undo bring
        // back both the size and the tiles.
        std::erase_if(m_MapData.Tiles, [&](const TileData& t) { return t.X >= width; });
    });
}

EditorDocument::Outcome EditorDocument::SetHeight(std::int32_t height)
{
    height = std::clamp(height, 1, LargestSide(m_MapData.Width));
    return Edit([&] {
        m_MapData.Height = height;
        std::erase_if(m_MapData.Tiles, [&](const TileData& t) { return t.Y >= height; });
    });
}

EditorDocument::Outcome EditorDocument::SetInitialMana(std::int32_t mana)
{
    return Edit([&] { m_MapData.InitialMana = mana; });
}

bool EditorDocument::Step(std::vector<Core::MapData>& from, std::vector<Core::MapData>& to)
{
    if (from.empty()) return false;
    // With undo [A, B] and level C, Undo gives level B, undo [A] and redo [C]. The total number of
    // snapshots stays the same, so the limit applied in Edit bounds both stacks together.
    to.push_back(std::move(m_MapData));
    m_MapData = std::move(from.back());
    from.pop_back();
    return true;
}

bool EditorDocument::Undo() { return Step(m_Undo, m_Redo); }

bool EditorDocument::Redo() { return Step(m_Redo, m_Undo); }

// --- validation -----------------------------------------------------------------------------

std::vector<std::string> EditorDocument::Warnings() const
{
    // These are advice only: Save logs them and still writes the level.
    bool spawn = false, destination = false;
    for (const TileData& tile : m_MapData.Tiles) {
        spawn = spawn || tile.ContentType == TileContentType::SpawnPoint;
        destination = destination || tile.ContentType == TileContentType::Destination;
    }
    std::vector<std::string> warnings;
    if (!spawn) warnings.emplace_back("no spawn point; no enemies will come");
    if (!destination) warnings.emplace_back("no destination; enemies have nowhere to go");
    return warnings;
}

std::optional<std::string> EditorDocument::UnsafeNameReason(std::string_view name)
{
    // An empty result means the name is accepted. This test must come before front() and back()
    // below, which need at least one character.
    if (name.empty()) return "the name is empty";
    if (name.size() > MaxNameLength) return "the name is longer than " + std::to_string(MaxNameLength) + " characters";
    std::size_t dots = 0;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // isalnum depends on the locale, so bytes from 0x80 up are ruled out separately.
        const bool ascii = u < 0x80;
        if (c == '.')
            ++dots;
        else if (!(ascii && (std::isalnum(u) || c == '-' || c == '_')))
            return "only letters, digits, '-', '_' and one '.' may be used";
    }
    if (dots > 1) return "more than one '.'";
    if (name.front() == '.' || name.back() == '.') return "a '.' may not start or end the name";
    // Only the part before the dot is compared, so "con.x" is refused like "con". Without a dot,
    // find returns npos and the whole name is taken.
    const std::string_view stem = name.substr(0, name.find('.'));
    if (IsReservedDeviceName(stem)) return "'" + std::string(stem) + "' is a reserved device name";
    return std::nullopt;
}

// --- files ----------------------------------------------------------------------------------

std::filesystem::path EditorDocument::PathFor(std::string_view name)
{
    return engine::Files::ApplicationDataPath() / std::filesystem::path(LevelFolder) /
        (WithoutJsonEnding(std::string(name)) + ".json");
}

bool EditorDocument::SaveWouldReplace() const
{
    if (!Exists(m_MapData.Name)) return false;
    std::error_code error;
    // If the comparison fails with an error, equivalent returns false and the answer is true, so
    // the caller asks rather than overwrites.
    return m_OwnFile.empty() || !std::filesystem::equivalent(SavePath(), m_OwnFile, error);
}

bool EditorDocument::Exists(std::string_view name)
{
    if (UnsafeNameReason(name)) return false;
    std::error_code error;
    return std::filesystem::exists(PathFor(name), error);
}

EditorDocument::SaveResult EditorDocument::Save() const
{
    SaveResult result;
    const std::string shown = "'" + Printable(m_MapData.Name) + "'";
    if (auto reason = UnsafeNameReason(m_MapData.Name)) {
        result.Message = "Level name " + shown + " is not a safe file name (" + *reason + "); nothing was saved.";
        engine::Log::Info(result.Message);
        return result;
    }
    for (const std::string& warning : Warnings()) engine::Log::Warning("Level " + shown + ": " + warning);
    result.Path = SavePath();
    // A returned value is the error text. The remembered path changes only on success, so a failed
    // save leaves the earlier file as the document's own.
    if (auto error = engine::Files::WriteAtomic(result.Path, Core::LevelFile::Write(m_MapData))) {
        result.Message = "Saving level " + shown + " failed: " + *error;
    } else {
        result.Saved = true;
        m_OwnFile = result.Path;
        result.Message = "Saved level " + shown + " to " + result.Path.string();
    }
    engine::Log::Info(result.Message);
    return result;
}

bool EditorDocument::Open(const std::filesystem::path& path)
{
    const engine::Files::ReadResult read = engine::Files::ReadFile(path, engine::Files::MaxLevelBytes);
    if (!read.Ok()) {
        m_Problems = {{Core::LevelProblemSeverity::Error, read.Error}};
        engine::Log::Error(m_Problems.front().Message);
        return false;
    }
    if (!OpenText(read.Bytes, path.filename().string())) return false;
    // A level without a name is saved back under its own file name.
    if (m_MapData.Name.empty() && !UnsafeNameReason(path.stem().string())) m_MapData.Name = path.stem().string();
    // Must follow OpenText, which clears the remembered path on success. The name set above
    // bypasses Edit, so it is not an undo step.
    m_OwnFile = path;
    return true;
}

bool EditorDocument::OpenText(std::string_view text, std::string_view fileName)
{
    Core::LevelParseResult parsed = Core::LevelFile::Parse(text, fileName);
    // Replaced even when the level is then rejected, so the problems describe the latest attempt
    // while the old level and its history remain.
    m_Problems = std::move(parsed.Problems);
    for (const Core::LevelProblem& problem : m_Problems) {
        if (problem.Severity == Core::LevelProblemSeverity::Error)
            engine::Log::Error(problem.Message);
        else
            engine::Log::Warning(problem.Message);
    }
    const Core::MapData& map = parsed.Map;
    // Only the size decides whether the level opens; reported problems alone do not stop it. A
    // height above MaxCells makes the quotient 0, which no width of 1 or more can meet.
    const bool sized =
        map.Width >= 1 && map.Height >= 1 && map.Width <= LargestSide(map.Height) && map.Height <= LargestSide(map.Width);
    if (!sized) return false;
    m_MapData = std::move(parsed.Map);
    m_Undo.clear();
    m_Redo.clear();
    m_OwnFile.clear();
    return true;
}
