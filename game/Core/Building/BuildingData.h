// One entry of the building catalogue. The constructors serve authoring; the game reads
// entries from the catalogue file (BuildingDataReader) and never changes them afterwards.
//
// `Data` holds the parameters of the behaviour class: a launcher's or value modifier's record,
// the divide modifier's mode string, a track (only ever useful as a wrong kind), or nothing.
// Each behaviour reports a Data of the wrong kind itself when it is initialised.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "Core/Building/LauncherData.h"
#include "Core/Building/ValueModifierData.h"
#include "Core/Track.h"

namespace Core {

using BuildingDataValue = std::variant<std::monostate, std::string, std::shared_ptr<LauncherData>,
    std::shared_ptr<ValueModifierData>, std::shared_ptr<Track>>;

class BuildingData {
public:
    BuildingData() = default;
    // PrefabPath "Prefab/" + templateName, SpritePath "Sprite/" + spriteName, Name the sprite
    // name, no frame.
    BuildingData(const std::string& templateName, const std::string& spriteName, std::int32_t cost, std::string classType);
    BuildingData(std::string name, std::string prefabPath, std::string spritePath, std::string framePath, std::int32_t cost,
        std::string classType, BuildingDataValue data);

    // Sprites under "Sprite/Bullet/".
    static BuildingData CreateLauncher(const std::string& templateName, const std::string& spriteName,
        const std::string& frameName, std::int32_t cost, std::string classType, BuildingDataValue data);
    // Sprite under "Sprite/Modifier/" with the shared modifier frame.
    static BuildingData CreateModifier(const std::string& templateName, const std::string& spriteName, std::int32_t cost,
        std::string classType, BuildingDataValue data);

    std::int32_t Id = 0;
    std::string Name;
    std::string PrefabPath;
    std::string SpritePath;
    float SpriteRotation = 0.0f;
    // Empty means no frame.
    std::string FramePath;
    float FrameRotation = 0.0f;
    std::int32_t Cost = 0;
    std::string ClassType;
    bool Rotable = false;
    bool Uncrossable = false;
    BuildingDataValue Data;

    bool HasFrame() const { return !FramePath.empty(); }
    // The Data as that kind, or nullptr when it holds something else.
    const LauncherData* AsLauncherData() const;
    const ValueModifierData* AsValueModifierData() const;
    const std::string* AsString() const;
};

} // namespace Core
