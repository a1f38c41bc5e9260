// Level files come from disk and from the editor: any bytes must give a result with problems,
// never a crash, and every loadable level must survive a write and a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Core/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto hasBuilding = [](std::int32_t id) { return id == 1 || id == 2; };
    Core::LevelParseResult result = Core::LevelFile::Parse(text, "fuzz.json", hasBuilding);
    if (!result.IsLoadable()) {
        if (result.Problems.empty()) std::abort();
        return 0;
    }
    if (result.Map.Width < 1 || result.Map.Height < 1 || result.Map.Width > Core::LevelFile::MaxSide ||
        result.Map.Height > Core::LevelFile::MaxSide)
        std::abort();
    std::string written = Core::LevelFile::Write(result.Map);
    Core::LevelParseResult again = Core::LevelFile::Parse(written, "fuzz.json", hasBuilding);
    if (!again.IsLoadable() || !(again.Map == result.Map)) std::abort();
    if (Core::LevelFile::Write(again.Map) != written) std::abort();
    return 0;
}
