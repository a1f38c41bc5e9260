/*
 * Builds catalogue entries from short names and gives typed access to their variant Data. The
 * factories only compose resource paths and pass them to the longer constructor. Fields that no
 * constructor takes, such as Id, Rotable and the two rotations, keep their header defaults until
 * someone sets them.
 */
#include "Core/Building/BuildingData.h"

#include <utility>

namespace Core {

BuildingData::BuildingData(
    const std::string& templateName, const std::string& spriteName, std::int32_t cost, std::string classType)
    : Name(spriteName), PrefabPath("Prefab/" + templateName), SpritePath("Sprite/" + spriteName), Cost(cost),
      ClassType(std::move(classType))
{}

BuildingData::BuildingData(std::string name, std::string prefabPath, std::string spritePath, std::string framePath,
    std::int32_t cost, std::string classType, BuildingDataValue data)
    : Name(std::move(name)), PrefabPath(std::move(prefabPath)), SpritePath(std::move(spritePath)),
      FramePath(std::move(framePath)), Cost(cost), ClassType(std::move(classType)), Data(std::move(data))
{}

BuildingData BuildingData::CreateLauncher(const std::string& templateName, const std::string& spriteName,
    const std::string& frameName, std::int32_t cost, std::string classType, BuildingDataValue data)
{
    // Names "a" and "f" give "Sprite/Bullet/a" and "Sprite/Bullet/f". The prefix makes FramePath
    // non-empty even for an empty frameName, so HasFrame is true for every entry made here.
    return BuildingData(spriteName, "Prefab/" + templateName, "Sprite/Bullet/" + spriteName, "Sprite/Bullet/" + frameName, cost,
        std::move(classType), std::move(data));
}

BuildingData BuildingData::CreateModifier(const std::string& templateName, const std::string& spriteName, std::int32_t cost,
    std::string classType, BuildingDataValue data)
{
    return BuildingData(spriteName, "Prefab/" + templateName, "Sprite/Modifier/" + spriteName, "Sprite/Modifier/frame_modifier",
        cost, std::move(classType), std::move(data));
}

const LauncherData* BuildingData::AsLauncherData() const
{
    const auto* p = std::get_if<std::shared_ptr<LauncherData>>(&Data);
    // Another kind of Data and a null shared_ptr both come out as nullptr, so callers need one
    // check. The result is borrowed from Data and must not outlive it.
    return p != nullptr ? p->get() : nullptr;
}

const ValueModifierData* BuildingData::AsValueModifierData() const
{
    const auto* p = std::get_if<std::shared_ptr<ValueModifierData>>(&Data);
    return p != nullptr ? p->get() : nullptr;
}

const std::string* BuildingData::AsString() const { return std::get_if<std::string>(&Data); }

} // namespace Core
