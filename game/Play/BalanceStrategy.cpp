/*
 * Lists the strategies a catalogue allows and finds one by name. Find searches the list All makes,
 * so the two accept exactly the same names.
 */
#include "Play/BalanceStrategy.h"

#include <algorithm>
#include <cctype>

#include "Constant/Game.h"
#include "Core/Building/BuildingDataDictionary.h"

std::string BalanceStrategy::Slug(std::string_view name)
{
    std::string slug;
    for (char c : name) {
        // The character functions are undefined for negative values, which a plain char may hold.
        const auto u = static_cast<unsigned char>(c);
        // A run of other characters becomes one dash, and none leads or trails: "Big  Gun (2)"
        // gives "big-gun-2".
        if (std::isalnum(u))
            slug += static_cast<char>(std::tolower(u));
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    return slug;
}

std::vector<BalanceStrategy> BalanceStrategy::All(const Core::BuildingDataDictionary& catalogue)
{
    std::vector<BalanceStrategy> all{{"nothing", Kind::Nothing, -1}, {"greedy", Kind::Greedy, -1}};
    const auto& levelOnly = Constant::Game::CreatorBuildingList;
    for (const auto& entry : catalogue) {
        // Buildings on the creator's list get no strategy.
        if (std::find(levelOnly.begin(), levelOnly.end(), entry->Id) != levelOnly.end()) continue;
        all.push_back({"lean:" + Slug(entry->Name), Kind::LeanOn, entry->Id});
    }
    return all;
}

std::optional<BalanceStrategy> BalanceStrategy::Find(const Core::BuildingDataDictionary& catalogue, std::string_view name)
{
    // If two names share a slug, the first in catalogue order wins.
    for (BalanceStrategy& strategy : All(catalogue))
        if (strategy.Name == name) return strategy;
    return std::nullopt;
}
