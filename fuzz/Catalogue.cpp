// The building catalogue is read at start-up from the resource store: any bytes must either
// load or give errors, never crash, and a failed read must register nothing.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Constant/Game.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::Log::SetEcho(false);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Constant::Game::BuildingDataDic.Clear();
    Constant::Game::LoadResult result = Constant::Game::LoadBuildingData(text, "fuzz");
    if (result.Added != Constant::Game::BuildingDataDic.Count()) std::abort();
    for (const auto& entry : Constant::Game::BuildingDataDic) {
        if (entry == nullptr) std::abort();
        // Touch what the game reads.
        if (const Core::LauncherData* launcher = entry->AsLauncherData();
            launcher != nullptr && launcher->BulletData.Track != nullptr)
            (void)launcher->BulletData.Track->Clone();
    }
    Constant::Game::BuildingDataDic.Clear();
    return 0;
}
