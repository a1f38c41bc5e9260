// The game's static tables: resource paths, bullet templates, the level-only building ids and
// the building catalogue.
//
// The catalogue starts empty and is filled by LoadBuildingData, which adds without clearing:
// an id that is already present (a duplicate in the file or a second load) stops the load at
// that entry and keeps the entries before it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Building/BuildingDataDictionary.h"

namespace Constant {

class Game {
public:
    static constexpr std::string_view BuildingDataPah = "Config/BuildingData";
    static constexpr std::string_view BulletPrefabPath = "Prefab/Bullet";
    static constexpr std::string_view UIFormPrefabPath = "Prefab/UIForm";
    static constexpr std::string_view SelectionPrefabPath = "Prefab/UI/Selection";
    static constexpr std::string_view SelectPrefabPath = "Prefab/Select";
    static constexpr std::string_view EnemyPrefabPath = "Prefab/Enemy";
    static constexpr std::string_view DefaultSpritePath = "Sprite/Misc/sprite_default";
    static constexpr std::string_view DefaultFramePath = "Sprite/Misc/frame_default";
    static constexpr std::string_view TextBtnPrefabPath = "Prefab/UI/Button_Text";
    static constexpr std::string_view FloatingTextPrefabPath = "Prefab/UI/FloatingText";

    // Bullet id to the resource path of its template.
    static const std::map<std::int32_t, std::string> BulletDic;
    // Buildings only a level places: 1 the heart, 2 the wall.
    static const std::vector<std::int32_t> CreatorBuildingList;

    static Core::BuildingDataDictionary BuildingDataDic;

    struct LoadResult {
        // Entries registered by this load.
        std::size_t Added = 0;
        std::vector<std::string> Errors;
        bool Ok() const { return Errors.empty(); }
    };

    // Reads the catalogue file of the application data folder. Every error is also logged.
    static LoadResult LoadBuildingData();
    // Reads catalogue text; `sourceName` is what the messages call it.
    static LoadResult LoadBuildingData(std::string_view text, std::string_view sourceName = BuildingDataPah);
};

} // namespace Constant
