// The level file format: reading, checking and writing a MapData as JSON.
//
// The reader fills absent (and null) members with their defaults and ignores unknown ones.
// Checking happens while reading, before anything is sized from the file: a level above
// MaxSide tiles on a side or MaxCells cells, or with more records than cells, is refused
// without allocating its grid or its records. Two records for one cell are a warning. Problems name the file, the
// record and the member ("Map_1.json: Tiles[4]: X 19 outside 0..18").
//
// The writer emits the members in their declared order, leaves out zero values (0, false,
// empty) except "X" and "Y", indents by two spaces and ends with a newline; reading its output
// gives back an equal record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Core/LevelParseResult.h"
#include "Core/MapData.h"

namespace Core {

class LevelFile {
public:
    static constexpr std::int32_t MaxSide = 1024;
    // Whatever the checker accepts must also play: the largest level runs 5 s of game time
    // headless in about 2 s and under 200 MB (bench/LevelCost); a 1024 x 1024 level took ten
    // times as long. A level also holds at most one record per cell.
    static constexpr std::int32_t MaxCells = 1 << 17;

    // Whether the building catalogue holds an id.
    using BuildingCheck = std::function<bool(std::int32_t)>;

    // Checks building ids against Constant::Game::BuildingDataDic.
    static LevelParseResult Parse(std::string_view text, std::string_view fileName);
    static LevelParseResult Parse(std::string_view text, std::string_view fileName, const BuildingCheck& hasBuilding);

    static std::string Write(const MapData& mapData);
};

} // namespace Core
