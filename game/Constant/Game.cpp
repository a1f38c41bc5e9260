/*
 * Defines the static tables and fills the building catalogue. The overload without arguments
 * fetches the text from the resource store and hands it to the other, which parses it, adds the
 * entries in order and logs the errors. A result can hold both errors and added entries.
 */
#include "Constant/Game.h"

#include "Core/Building/BuildingDataReader.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"

namespace Constant {

const std::map<std::int32_t, std::string> Game::BulletDic = {
    {1, "Prefab/Bullet/Bullet"},
    {2, "Prefab/Bullet/Bart"},
    {3, "Prefab/Bullet/Arrow"},
    {4, "Prefab/Bullet/BulletSmall"},
    {5, "Prefab/Bullet/Cross"},
};

const std::vector<std::int32_t> Game::CreatorBuildingList = {1, 2};

Core::BuildingDataDictionary Game::BuildingDataDic;

Game::LoadResult Game::LoadBuildingData()
{
    std::optional<std::string> text = engine::ResourceStore::Shared().LoadText(BuildingDataPah, engine::Files::MaxCatalogueBytes);
    if (!text) {
        LoadResult result;
        result.Errors.push_back(std::string(BuildingDataPah) + ": not found in the resource store at " +
            engine::ResourceStore::Shared().Root().string());
        // Logged here because this path returns before reaching the other overload, which logs its
        // own errors.
        engine::Log::Error(result.Errors.back());
        return result;
    }
    return LoadBuildingData(*text);
}

Game::LoadResult Game::LoadBuildingData(std::string_view text, std::string_view sourceName)
{
    LoadResult result;
    Core::BuildingDataReader::Result read = Core::BuildingDataReader::Read(text, sourceName);
    // Errors from the reader do not end the load: entries it returned beside them are still added
    // below.
    result.Errors = std::move(read.Errors);
    for (std::size_t i = 0; i < read.Entries.size(); ++i) {
        std::int32_t id = read.Entries[i]->Id;
        // With Ids 1, 2, 1 the third is refused: Added stays 2 and the message names entry 2,
        // counted from zero.
        if (!BuildingDataDic.Add(read.Entries[i])) {
            result.Errors.push_back(std::string(sourceName) + ": entry " + std::to_string(i) + " (Id " + std::to_string(id) +
                "): Id is already in the catalogue; the load stops here");
            break;
        }
        ++result.Added;
    }
    for (const std::string& error : result.Errors) engine::Log::Error(error);
    return result;
}

} // namespace Constant
