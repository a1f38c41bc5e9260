// A built-in way of playing a level for the balance tool: build nothing; the plain greedy
// planner (the affordable building whose bullets cross the most road, modifiers in front of
// the launchers); or one that leans on one player building.
//
// Leaning on a launcher builds only that launcher, with the modifiers the planner finds best
// in front of it; leaning on a modifier builds the planner's launchers and puts that modifier
// in front of every one it can. Leaning strategies spend for value per mana and save up for
// it, where the plain greedy one buys the best it can afford at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Core {
class BuildingDataDictionary;
}

class BalanceStrategy {
public:
    enum class Kind { Nothing, Greedy, LeanOn };

    std::string Name;
    Kind Type = Kind::Nothing;
    // The building leant on; -1 otherwise.
    std::int32_t BuildingId = -1;

    // "nothing", "greedy", then "lean:<name>" for every player building, in catalogue order.
    static std::vector<BalanceStrategy> All(const Core::BuildingDataDictionary& catalogue);
    static std::optional<BalanceStrategy> Find(const Core::BuildingDataDictionary& catalogue, std::string_view name);
    // "Heavy Launcher" -> "heavy-launcher".
    static std::string Slug(std::string_view name);
};
