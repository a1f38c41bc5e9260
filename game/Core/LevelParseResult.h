// The outcome of reading and checking one level text: the record as read (absent members at
// their defaults) and every problem found, in file order.
#pragma once

#include <algorithm>
#include <vector>

#include "Core/LevelProblem.h"
#include "Core/MapData.h"

namespace Core {

struct LevelParseResult {
    MapData Map;
    std::vector<LevelProblem> Problems;

    // No errors: the grid can be built from Map. Warnings do not count.
    bool IsLoadable() const
    {
        return std::none_of(
            Problems.begin(), Problems.end(), [](const LevelProblem& p) { return p.Severity == LevelProblemSeverity::Error; });
    }
};

} // namespace Core
