// One problem found in a level file. Errors make the level unloadable; with warnings it
// still loads.
#pragma once

#include <string>

namespace Core {

enum class LevelProblemSeverity { Warning, Error };

struct LevelProblem {
    LevelProblemSeverity Severity = LevelProblemSeverity::Error;
    // "<file>: <where>: <what>", one line.
    std::string Message;

    bool operator==(const LevelProblem&) const = default;
};

} // namespace Core
