// The work of the `refract-level` command: checking level files and rewriting them in the
// writer's layout. Messages go to `out`, one line per problem; the return value is the
// process exit code (0 when every file is fine, 1 when any has an error or cannot be read or
// written).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Core/LevelFile.h"

namespace Core {

class LevelTool {
public:
    // Prints every problem of every file ("<file>: ok" for a clean one).
    static int Check(const std::vector<std::string>& files, const LevelFile::BuildingCheck& hasBuilding, std::ostream& out);
    // Rewrites each loadable file in the writer's layout (untouched when already in it); a
    // file with errors is reported and left as it is, so nothing in it is lost.
    static int Format(const std::vector<std::string>& files, const LevelFile::BuildingCheck& hasBuilding, std::ostream& out);
};

} // namespace Core
