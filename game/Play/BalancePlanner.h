// The balance tool's builder: decides, from the level's grid and the catalogue, what a
// strategy builds next and where.
//
// Launchers are valued by flying their bullets without physics: each volley's bullets follow
// their track, speed, acceleration and lifetime on the grid, stop at walls (or bounce while
// they may) and pass through the modifiers placed so far, which act on them as they do in
// play. Every entry onto a tile of the enemies' route is a chance of a hit, worth the bullet's
// damage at that moment, until the bullet's hits (one, plus its piercing) are spent. The value
// is that damage per second of cooldown.
//
// When a launcher is placed, the free ground straight in front of it (up to two tiles) is kept
// for modifiers; a modifier there is valued by what it adds to that launcher's volley.
// Strategies that save up also weigh replacing a placed launcher by a better one on its tile.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Core/Direction.h"
#include "Play/BalanceStrategy.h"

class PathFind;

namespace Core {
class BuildingData;
class BuildingDataDictionary;
class Tilemap;
} // namespace Core

class BalancePlanner {
public:
    struct Placement {
        std::int32_t X = 0;
        std::int32_t Y = 0;
        std::int32_t BuildingId = -1;
        Core::Direction Facing = Core::Direction::None;
        std::int32_t Cost = 0;
        // Estimated damage per second it adds on the route.
        double Value = 0.0;
        // Demolish the launcher standing there first (no mana comes back).
        bool Replace = false;
    };

    BalancePlanner(BalanceStrategy strategy, const Core::Tilemap& tilemap, const PathFind& pathFind,
        const Core::BuildingDataDictionary& catalogue);

    // What to build with `mana` in hand: a placement it can pay now, or none (nothing is worth
    // building, or the strategy saves up for something dearer).
    std::optional<Placement> Next(std::int32_t mana) const;
    // The game built the placement (true) or refused it (false: its tile is given up).
    void Done(const Placement& placement, bool built);

    // Tile indices of the enemies' route, spawn point first.
    const std::vector<std::int32_t>& Route() const { return m_Route; }
    // Value of a launcher at (x, y) facing `facing`, with the modifiers placed so far.
    double LauncherValue(const Core::BuildingData& launcher, std::int32_t x, std::int32_t y, Core::Direction facing) const;

private:
    enum class Cell : std::uint8_t { Free, Route, Road, Taken, Wall };
    struct PlacedModifier {
        const Core::BuildingData* Entry = nullptr;
        Core::Direction Facing = Core::Direction::None;
    };
    struct PlacedLauncher {
        const Core::BuildingData* Entry = nullptr;
        std::int32_t X = 0;
        std::int32_t Y = 0;
        Core::Direction Facing = Core::Direction::None;
        std::vector<std::int32_t> Front; // tiles kept for its modifiers
        // The best of each modifier for its nearest free front tile.
        std::vector<Placement> Options;
        // A better launcher for its tile and facing, for strategies that save up; Value is the gain.
        std::optional<Placement> Upgrade;
        // The dear launcher (DearFactor times its price or more) worth most on its tile, for
        // when mana piles up; Value is its own.
        std::optional<Placement> Dearer;
        double Value = 0.0;
    };

    bool Allowed(const Core::BuildingData& entry) const;
    bool LaunchersOnly(const Core::BuildingData& entry) const;
    // A launcher's value with `modifier` on the free tile in front of it, counted at the
    // launcher's share of the pair's price; 0 when that tile is not free ground.
    double PairValue(const Core::BuildingData& launcher, std::int32_t x, std::int32_t y, Core::Direction facing,
        const Core::BuildingData& modifier) const;
    // Whether this launcher may be placed now (leaning on a launcher allows others only to open).
    bool Opener(std::int32_t buildingId) const;
    bool IsModifier(const Core::BuildingData& entry) const;
    // The leant-on modifier for the first launcher with room for it that it can pay now; with
    // `gaining`, only where the estimate sees a gain in it.
    const Placement* LeantModifier(std::int32_t mana, bool gaining) const;
    // With mana piled up beyond a dear launcher's price, that launcher on the tile where it
    // loses least (or gains most) against what stands there; none otherwise.
    const Placement* RichUpgrade(std::int32_t mana) const;
    void RefreshModifierOptions(PlacedLauncher& launcher);
    // The volley's value with the modifiers placed so far, and `trial` on `trialTile` (-1: none).
    double Shoot(const Core::BuildingData& launcher, std::int32_t x, std::int32_t y, Core::Direction facing,
        std::int32_t trialTile, PlacedModifier trial) const;
    bool FreeFor(std::int32_t tile) const { return m_Cells[static_cast<std::size_t>(tile)] == Cell::Free; }

    BalanceStrategy m_Strategy;
    bool m_LeanIsModifier = false;
    static constexpr std::int32_t MaxOpeners = 3;
    // A leant-on launcher this many times the cheapest one's price is opened for without limit.
    static constexpr std::int32_t DearFactor = 4;
    // Mana beyond a dear launcher's price, as a share of it, before one replaces a cheap one
    // whatever the estimate says (see RichUpgrade).
    static constexpr double RichMargin = 0.25;
    std::int32_t m_CheapestLauncher = -1;
    bool m_LeantIsDear = false;
    std::int32_t m_LeantPlaced = 0;
    std::int32_t m_Openers = 0;
    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;
    std::vector<Cell> m_Cells;
    std::vector<bool> m_Kept;
    std::vector<std::int32_t> m_Route;
    std::vector<const Core::BuildingData*> m_Entries;
    // Per launcher entry, its placements by value, best first.
    std::vector<std::vector<Placement>> m_LauncherOptions;
    mutable std::vector<std::size_t> m_Cursor;
    std::vector<PlacedLauncher> m_Launchers;
    std::unordered_map<std::int32_t, PlacedModifier> m_Modifiers;
};
