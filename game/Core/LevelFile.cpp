/*
 * Turns level text into a MapData plus a list of problems, and writes a MapData back as text.
 * Parse runs the JSON parser, then ReadLevel takes the sides first, because the tile bounds depend
 * on them, then the tile records, and last the warnings about the level as a whole. Findings go
 * through one Checker, which counts errors and caps the list, so reading goes on past a bad member
 * and one pass reports many problems. Write leaves out members that are zero, empty or false,
 * apart from tile coordinates and the tile list.
 */
#include "Core/LevelFile.h"

#include <nlohmann/json.hpp>

#include "Constant/Game.h"
#include "Core/JsonRead.h"
#include "engine/core/JsonText.h"

namespace Core {

namespace {

using Json = nlohmann::json;

// A file with thousands of broken records would drown the useful first lines.
constexpr std::size_t MaxMessages = 50;

// Gathers problems into the caller's result, which it holds by reference and which must therefore
// outlive it.
class Checker {
public:
    Checker(std::string_view fileName, LevelParseResult& result) : m_File(fileName), m_Result(result) {}

    void Add(LevelProblemSeverity severity, const std::string& where, const std::string& what)
    {
        // Counted before the cap is looked at, so Errors() includes errors that were dropped from
        // the list; ReadLevel relies on that to decide on its final warnings.
        if (severity == LevelProblemSeverity::Error) ++m_Errors;
        if (m_Result.Problems.size() < MaxMessages) {
            // With file "Menu" and place "Tiles[3]" this gives "Menu: Tiles[3]: X 12 outside
            // 0..9"; an empty place drops its colon too.
            std::string message = m_File + ": " + (where.empty() ? "" : where + ": ") + what;
            m_Result.Problems.push_back({severity, std::move(message)});
        } else {
            ++m_Dropped;
        }
    }
    void Error(const std::string& where, const std::string& what) { Add(LevelProblemSeverity::Error, where, what); }
    void Warning(const std::string& what) { Add(LevelProblemSeverity::Warning, "", what); }

    // Reads an integer member; false when it is present with the wrong kind (reported).
    bool Int(const Json& object, const char* name, const std::string& where, std::int32_t& out)
    {
        const Json* value = JsonRead::Member(object, name);
        // An absent or null member counts as success and leaves `out` alone, so a caller that
        // requires the member has to test for it separately, as CheckSide does.
        if (value == nullptr) return true;
        if (auto error = JsonRead::Int32(*value, out)) {
            // The name is appended directly, so `where` must bring its own separator, such as
            // "Tiles[3]: ".
            Error(where + name, *error);
            return false;
        }
        return true;
    }

    // Pushes past the cap on purpose: 60 problems give 50 lines and a 51st saying "10 more
    // problems not shown". Call it once, after all reading is done.
    void Finish()
    {
        if (m_Dropped > 0) {
            // Kept as an error line when errors were dropped, so the count stays visible.
            m_Result.Problems.push_back({m_Errors > 0 ? LevelProblemSeverity::Error : LevelProblemSeverity::Warning,
                m_File + ": " + std::to_string(m_Dropped) + " more problems not shown"});
        }
    }

    std::size_t Errors() const { return m_Errors; }

private:
    std::string m_File;
    LevelParseResult& m_Result;
    std::size_t m_Errors = 0;
    std::size_t m_Dropped = 0;
};

// Tells whether a side can be used for bounds and allocation; both 1 and MaxSide itself pass.
bool CheckSide(Checker& checker, const Json& root, const char* name, std::int32_t value, bool readOk)
{
    // The failed read has already been reported, so a second message about the same member is
    // avoided.
    if (!readOk) return false;
    std::string n(name);
    // Tested before the range, because an absent member leaves the default in `value`, and the
    // message would then quote a number the file does not contain.
    if (JsonRead::Member(root, name) == nullptr) {
        checker.Error("", n + " missing (a level needs at least 1)");
        return false;
    }
    if (value < 1) {
        checker.Error("", n + " " + std::to_string(value) + " below 1");
        return false;
    }
    if (value > LevelFile::MaxSide) {
        checker.Error(
            "", n + " " + std::to_string(value) + " above the largest level side " + std::to_string(LevelFile::MaxSide));
        return false;
    }
    return true;
}

// Reads one record as far as possible and reports each bad member on its own. A member of the
// wrong kind keeps its default, but coordinates outside the level stay in the tile, so later code
// has to check them again.
void ReadTile(Checker& checker, const Json& value, std::size_t index, const MapData& map, bool sizeKnown,
    const LevelFile::BuildingCheck& hasBuilding, TileData& tile)
{
    std::string where = "Tiles[" + std::to_string(index) + "]";
    if (!value.is_object()) {
        checker.Error(where, "expected an object, got " + JsonRead::KindName(value));
        return;
    }
    std::string w = where + ": ";
    bool xOk = checker.Int(value, "X", w, tile.X);
    bool yOk = checker.Int(value, "Y", w, tile.Y);
    // Bounds mean something only when both sides are usable. With Width 10, X 9 passes and X 10 is
    // reported as outside 0..9.
    if (sizeKnown && xOk && (tile.X < 0 || tile.X >= map.Width))
        checker.Error(where, "X " + std::to_string(tile.X) + " outside 0.." + std::to_string(map.Width - 1));
    if (sizeKnown && yOk && (tile.Y < 0 || tile.Y >= map.Height))
        checker.Error(where, "Y " + std::to_string(tile.Y) + " outside 0.." + std::to_string(map.Height - 1));

    // Read into a plain integer first, so only a number within 0..3 is ever cast to the enum; the
    // direction below is handled the same way.
    std::int32_t content = 0;
    if (checker.Int(value, "ContentType", w, content)) {
        if (content < 0 || content > 3)
            checker.Error(where, "ContentType " + std::to_string(content) + " outside 0..3");
        else
            tile.ContentType = static_cast<TileContentType>(content);
    }
    // An empty `hasBuilding` switches the catalogue check off, and a record with NoBuilding is not
    // looked up.
    if (checker.Int(value, "BuildingId", w, tile.BuildingId) && tile.BuildingId != TileData::NoBuilding && hasBuilding &&
        !hasBuilding(tile.BuildingId))
        checker.Error(where, "BuildingId " + std::to_string(tile.BuildingId) + " is not in the building catalogue");
    if (const Json* destroyable = JsonRead::Member(value, "BuildingDestroyable")) {
        if (auto error = JsonRead::Bool(*destroyable, tile.BuildingDestroyable)) checker.Error(w + "BuildingDestroyable", *error);
    }
    std::int32_t direction = 0;
    if (checker.Int(value, "BuildingDirection", w, direction)) {
        if (direction < 0 || direction > 8)
            checker.Error(where, "BuildingDirection " + std::to_string(direction) + " outside 0..8");
        else
            tile.BuildingDirection = static_cast<Direction>(direction);
    }
}

// Loading applies records in file order, so of two records for one cell the later one's content
// stands; worth a warning, since an author rarely means it.
void WarnRepeatedCells(Checker& checker, const MapData& map)
{
    // Index of the first record seen for each cell, -1 for none. The table is sized from the
    // sides, so the caller must have checked them.
    std::vector<std::int32_t> first(static_cast<std::size_t>(map.Width) * static_cast<std::size_t>(map.Height), -1);
    for (std::size_t i = 0; i < map.Tiles.size(); ++i) {
        const TileData& tile = map.Tiles[i];
        // Such records were reported by ReadTile and would index outside the table.
        if (tile.X < 0 || tile.X >= map.Width || tile.Y < 0 || tile.Y >= map.Height) continue;
        std::int32_t& seen =
            first[static_cast<std::size_t>(tile.X) + static_cast<std::size_t>(tile.Y) * static_cast<std::size_t>(map.Width)];
        if (seen < 0) {
            // Only the first record is remembered: if records 2, 5 and 9 share a cell, both 5 and
            // 9 are reported against Tiles[2].
            seen = static_cast<std::int32_t>(i);
            continue;
        }
        checker.Add(LevelProblemSeverity::Warning, "Tiles[" + std::to_string(i) + "]",
            "the same cell (X " + std::to_string(tile.X) + ", Y " + std::to_string(tile.Y) + ") as Tiles[" +
                std::to_string(seen) + "]; the later wins");
    }
}

void ReadLevel(Checker& checker, const Json& root, const LevelFile::BuildingCheck& hasBuilding, MapData& map)
{
    if (!root.is_object()) {
        checker.Error("", "the root is " + JsonRead::KindName(root) + ", not an object");
        return;
    }

    // Read before checking: the order in which a call's arguments are evaluated is the
    // compiler's choice, and the check must see the value read.
    const bool heightRead = checker.Int(root, "Height", "", map.Height);
    const bool heightOk = CheckSide(checker, root, "Height", map.Height, heightRead);
    const bool widthRead = checker.Int(root, "Width", "", map.Width);
    const bool widthOk = CheckSide(checker, root, "Width", map.Width, widthRead);
    // Multiplied in 64 bits because the sides may be far out of range here: 100000 x 100000 is
    // 10000000000, which does not fit 32 bits.
    const std::int64_t cells = static_cast<std::int64_t>(map.Width) * map.Height;
    bool sizeKnown = heightOk && widthOk;
    if (sizeKnown && cells > LevelFile::MaxCells) {
        checker.Error("",
            "Width " + std::to_string(map.Width) + " x Height " + std::to_string(map.Height) + " is " + std::to_string(cells) +
                " cells, above the largest level of " + std::to_string(LevelFile::MaxCells) + " cells");
        // Turns off the bounds checks and the repeated cell table, which would otherwise be
        // allocated for the oversized level.
        sizeKnown = false;
    }
    if (const Json* name = JsonRead::Member(root, "Name")) {
        if (auto error = JsonRead::String(*name, map.Name)) checker.Error("Name", *error);
    }
    checker.Int(root, "InitialMana", "", map.InitialMana);

    const Json* tiles = JsonRead::Member(root, "Tiles");
    if (tiles == nullptr) {
        checker.Error("Tiles", "missing; a level needs a \"Tiles\" array, even an empty one");
    } else if (!tiles->is_array()) {
        checker.Error("Tiles", "expected an array, got " + JsonRead::KindName(*tiles));
    } else if (sizeKnown && static_cast<std::int64_t>(tiles->size()) > cells) {
        // Each cell needs one record at most; more can only be repeats, and they cost memory.
        checker.Error("Tiles",
            std::to_string(tiles->size()) + " records for " + std::to_string(cells) +
                " cells; a level has at most one record per cell");
    } else {
        // Sized once up front, so record i of the text is element i of the vector and the indices
        // in messages match both.
        map.Tiles.resize(tiles->size());
        for (std::size_t i = 0; i < tiles->size(); ++i)
            ReadTile(checker, (*tiles)[i], i, map, sizeKnown, hasBuilding, map.Tiles[i]);
        if (sizeKnown) WarnRepeatedCells(checker, map);
    }

    // These warnings judge the level as a whole. After an error, some records may hold defaults or
    // be absent, and a warning such as "no spawn point" could be false.
    if (checker.Errors() == 0) {
        bool spawn = false, destination = false;
        // Only the heart takes an arriving enemy out of play: one that walks to a bare destination
        // stays there, and its wave never ends.
        std::size_t heartless = 0;
        // Points into map.Tiles, which is not resized again while the pointer is in use.
        const TileData* firstHeartless = nullptr;
        for (const TileData& tile : map.Tiles) {
            spawn = spawn || tile.ContentType == TileContentType::SpawnPoint;
            if (tile.ContentType != TileContentType::Destination) continue;
            destination = true;
            if (tile.BuildingId == TileData::HeartBuildingId) continue;
            if (heartless++ == 0) firstHeartless = &tile;
        }
        if (!spawn) checker.Warning("no spawn point; no enemies will come");
        if (!destination) checker.Warning("no destination; enemies have nowhere to go");
        if (firstHeartless != nullptr)
            checker.Warning(std::to_string(heartless) + (heartless == 1 ? " destination" : " destinations") +
                " without the heart (BuildingId 1), the first at X " + std::to_string(firstHeartless->X) + ", Y " +
                std::to_string(firstHeartless->Y) + "; enemies that reach one stay there and their wave never ends");
    }
}

} // namespace

// Checks ids against the game's catalogue, which therefore has to be filled before a level with
// buildings is parsed.
LevelParseResult LevelFile::Parse(std::string_view text, std::string_view fileName)
{
    return Parse(text, fileName, [](std::int32_t id) { return Constant::Game::BuildingDataDic.Contains(id); });
}

LevelParseResult LevelFile::Parse(std::string_view text, std::string_view fileName, const BuildingCheck& hasBuilding)
{
    LevelParseResult result;
    Checker checker(fileName, result);
    engine::JsonText::Result parsed = engine::JsonText::Parse(text);
    if (!parsed.Ok()) {
        checker.Error("", "JSON syntax error " + parsed.Error);
        // Finish is not needed on this path: the syntax error is the only problem, so none was
        // dropped.
        return result;
    }
    try {
        ReadLevel(checker, parsed.Value, hasBuilding, result.Map);
    } catch (const std::exception& e) {
        // The member reads check kinds first; this only keeps a missed case from ending the
        // process.
        checker.Error("", engine::JsonText::Describe(e));
    }
    // Runs after the catch, so a problem added there is also covered by the count of dropped ones.
    checker.Finish();
    return result;
}

std::string LevelFile::Write(const MapData& mapData)
{
    // The ordered variant keeps insertion order, so members appear in the text in the order they
    // are assigned here.
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    if (mapData.Height != 0) root["Height"] = mapData.Height;
    if (mapData.Width != 0) root["Width"] = mapData.Width;
    if (!mapData.Name.empty()) root["Name"] = mapData.Name;
    if (mapData.InitialMana != 0) root["InitialMana"] = mapData.InitialMana;
    nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
    for (const TileData& tile : mapData.Tiles) {
        nlohmann::ordered_json t = nlohmann::ordered_json::object();
        // Coordinates are written even when 0, unlike the members below, so each record names its
        // cell in full.
        t["X"] = tile.X;
        t["Y"] = tile.Y;
        if (tile.ContentType != TileContentType::Empty) t["ContentType"] = static_cast<std::int32_t>(tile.ContentType);
        if (tile.BuildingId != 0) t["BuildingId"] = tile.BuildingId;
        if (tile.BuildingDestroyable) t["BuildingDestroyable"] = true;
        if (tile.BuildingDirection != Direction::None) t["BuildingDirection"] = static_cast<std::int32_t>(tile.BuildingDirection);
        tiles.push_back(std::move(t));
    }
    // Written even when empty, because ReadLevel reports a missing "Tiles" as an error.
    root["Tiles"] = std::move(tiles);
    // A name that is not valid UTF-8 (typed into the editor) is written with replacement
    // characters rather than failing the save.
    return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

} // namespace Core
