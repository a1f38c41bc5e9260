// The timed actions of a headless run (`refract --headless --script FILE`).
//
// A script is UTF-8 text, one action per line; blank lines and lines starting with '#' are
// skipped, and so is anything after a '#'. Each action starts with the game time in seconds at
// which it happens, then a verb and its arguments, separated by blanks:
//
//   12.5 build 3 4 5 Right     build catalogue id 3 on tile (4, 5) facing Right
//   20   demolish 4 5          demolish the building on tile (4, 5)
//   30   mana 300              add 300 mana (negative values take mana away)
//
// The facing is optional (None) and is a direction name (None, Up, UpRight, Right, DownRight,
// Down, DownLeft, Left, UpLeft) or its number 0..8. Actions run in time order, lines with the
// same time in file order. A script with any malformed line is refused as a whole, with one
// message per bad line naming the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Direction.h"

class HeadlessScript {
public:
    enum class Verb { Build, Demolish, Mana };

    struct Action {
        double Time = 0.0;
        Verb Kind = Verb::Build;
        std::int32_t BuildingId = 0;
        std::int32_t X = 0;
        std::int32_t Y = 0;
        Core::Direction Facing = Core::Direction::None;
        std::int32_t Amount = 0;
        std::size_t Line = 0;
    };

    struct ParseResult {
        std::vector<Action> Actions; // sorted by time, stable
        std::vector<std::string> Errors;
        bool Ok() const { return Errors.empty(); }
    };

    static ParseResult Parse(std::string_view text, std::string_view sourceName);
};
