#include "Play/BalancePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "Constant/Game.h"
#include "Core/Building/BuildingData.h"
#include "Core/Building/BuildingDataDictionary.h"
#include "Core/BulletData.h"
#include "Core/Extension.h"
#include "Core/PathFind.h"
#include "Core/Tilemap.h"
#include "engine/time/Time.h"

namespace {

constexpr float Step = engine::Time::FixedDeltaTime;
// Chance that a bullet of scale 1 entering a route tile meets an enemy there.
constexpr double HitChance = 0.5;
// Bullets a volley may split into before the estimate stops following new ones.
constexpr std::size_t MaxShots = 48;
constexpr float MinScale = 0.5f;
// Steps one bullet is followed at most: a bullet circling through a modifier that lengthens
// its life may never run out.
constexpr int MaxSteps = 600;

constexpr Core::Direction Facings[] = {Core::Direction::Up, Core::Direction::UpRight, Core::Direction::Right,
    Core::Direction::DownRight, Core::Direction::Down, Core::Direction::DownLeft, Core::Direction::Left, Core::Direction::UpLeft};

engine::Vec2 Unit(Core::Direction d)
{
    engine::Vec3 v = Core::Extension::ToVector3(d);
    return {v.x, v.y};
}

// The tile step of a facing (diagonals step both ways).
void TileStep(Core::Direction d, std::int32_t& dx, std::int32_t& dy)
{
    engine::Vec2 v = Unit(d);
    dx = v.x > 0.1f ? 1 : v.x < -0.1f ? -1 : 0;
    dy = v.y > 0.1f ? 1 : v.y < -0.1f ? -1 : 0;
}

std::vector<float> VolleyAngles(Core::FireMode mode, float facing)
{
    switch (mode) {
    case Core::FireMode::One: return {facing};
    case Core::FireMode::Two_8: return {facing + 45.0f, facing - 45.0f};
    case Core::FireMode::Three_4: return {facing + 90.0f, facing, facing - 90.0f};
    case Core::FireMode::Three_8: return {facing + 45.0f, facing, facing - 45.0f};
    }
    return {};
}

struct Shot {
    std::unique_ptr<Core::BulletData> Data;
    engine::Vec2 Pos;
    std::int32_t Last = -1;
    double Weight = 1.0;
    double HitsLeft = 1.0;
    double HitsUsed = 0.0;
};

std::unique_ptr<Core::BulletData> Copy(const Core::BulletData& source)
{
    auto copy = std::make_unique<Core::BulletData>();
    copy->CopyFrom(source);
    return copy;
}

} // namespace

BalancePlanner::BalancePlanner(BalanceStrategy strategy, const Core::Tilemap& tilemap, const PathFind& pathFind,
    const Core::BuildingDataDictionary& catalogue)
    : m_Strategy(std::move(strategy)), m_Width(tilemap.Width()), m_Height(tilemap.Height())
{
    const auto count = static_cast<std::size_t>(tilemap.Count());
    m_Cells.assign(count, Cell::Free);
    m_Kept.assign(count, false);
    for (std::int32_t i = 0; i < tilemap.Count(); ++i) {
        const Core::Tile* tile = tilemap.Tile(i);
        Cell& cell = m_Cells[static_cast<std::size_t>(i)];
        if (tile->BuildingEntry != nullptr && tile->BuildingEntry->Uncrossable)
            cell = Cell::Wall;
        else if (tile->ConentType() != Core::TileContentType::Empty)
            cell = Cell::Road;
        else if (tile->Building != nullptr || tile->BuildingEntry != nullptr)
            cell = Cell::Taken;
    }
    // The route: from the spawn point along the flow field to a destination.
    if (!tilemap.SpawnPointTiles().empty()) {
        const Core::Tile* spawn = tilemap.SpawnPointTiles().front();
        std::int32_t index = spawn->X() + spawn->Y() * m_Width;
        while (index >= 0 && m_Route.size() < count) {
            m_Route.push_back(index);
            m_Cells[static_cast<std::size_t>(index)] = Cell::Route;
            index = pathFind.NextTileIndex(index % m_Width, index / m_Width);
        }
    }

    if (m_Strategy.Type == BalanceStrategy::Kind::Nothing) return;
    if (m_Strategy.Type == BalanceStrategy::Kind::LeanOn)
        if (const Core::BuildingData* leant = catalogue.Find(m_Strategy.BuildingId)) m_LeanIsModifier = IsModifier(*leant);
    const auto& levelOnly = Constant::Game::CreatorBuildingList;
    for (const auto& entry : catalogue) {
        if (std::find(levelOnly.begin(), levelOnly.end(), entry->Id) != levelOnly.end()) continue;
        if (!Allowed(*entry)) continue;
        m_Entries.push_back(entry.get());
    }
    std::int32_t cheapest = 0;
    for (const Core::BuildingData* entry : m_Entries)
        if (entry->AsLauncherData() != nullptr && (cheapest == 0 || entry->Cost < cheapest)) {
            cheapest = entry->Cost;
            m_CheapestLauncher = entry->Id;
        }
    if (m_Strategy.Type == BalanceStrategy::Kind::LeanOn && !m_LeanIsModifier)
        if (const Core::BuildingData* own = catalogue.Find(m_Strategy.BuildingId))
            m_LeantIsDear = own->Cost >= DearFactor * cheapest;
    const Core::BuildingData* leant = m_LeanIsModifier ? catalogue.Find(m_Strategy.BuildingId) : nullptr;
    for (const Core::BuildingData* entry : m_Entries) {
        if (entry->AsLauncherData() == nullptr) continue;
        std::vector<Placement> options;
        for (std::int32_t i = 0; i < tilemap.Count(); ++i) {
            if (!FreeFor(i)) continue;
            const std::int32_t x = i % m_Width, y = i / m_Width;
            for (Core::Direction facing : Facings) {
                if (!entry->Rotable && facing != Core::Direction::Up) continue;
                const Core::Direction d = entry->Rotable ? facing : Core::Direction::None;
                const double alone = LauncherValue(*entry, x, y, d);
                const double pair = leant != nullptr ? PairValue(*entry, x, y, d, *leant) : 0.0;
                const double value = std::max(alone, pair);
                if (value > 0.0) options.push_back({x, y, entry->Id, d, entry->Cost, value});
            }
        }
        std::stable_sort(
            options.begin(), options.end(), [](const Placement& a, const Placement& b) { return a.Value > b.Value; });
        m_LauncherOptions.push_back(std::move(options));
    }
    m_Cursor.assign(m_LauncherOptions.size(), 0);
}

bool BalancePlanner::IsModifier(const Core::BuildingData& entry) const
{
    return entry.ClassType == "Core.ValueModifier" || entry.ClassType == "Core.GradientColorModifier" ||
        entry.ClassType == "Core.DivideModifier";
}

bool BalancePlanner::LaunchersOnly(const Core::BuildingData& entry) const { return entry.AsLauncherData() != nullptr; }

bool BalancePlanner::Allowed(const Core::BuildingData& entry) const
{
    if (!LaunchersOnly(entry) && !IsModifier(entry)) return false;
    if (m_Strategy.Type != BalanceStrategy::Kind::LeanOn) return true;
    // Leaning on a modifier keeps every launcher and the other modifiers, which go where the
    // leant-on one does not. Leaning on a launcher keeps every modifier, and the other launchers
    // only as an opener (see Opener).
    return true;
}

bool BalancePlanner::Opener(std::int32_t buildingId) const
{
    if (m_Strategy.Type != BalanceStrategy::Kind::LeanOn || m_LeanIsModifier) return true;
    if (buildingId == m_Strategy.BuildingId) return true;
    // The cheapest launcher opens the level and pays for the leant-on one, which replaces it
    // later: a few of it, or as many as the ground takes when the leant-on one is dear.
    if (buildingId != m_CheapestLauncher) return false;
    return m_LeantIsDear || (m_LeantPlaced == 0 && m_Openers < MaxOpeners);
}

double BalancePlanner::PairValue(const Core::BuildingData& launcher, std::int32_t x, std::int32_t y, Core::Direction facing,
    const Core::BuildingData& modifier) const
{
    std::int32_t dx = 0, dy = 0;
    TileStep(facing, dx, dy);
    const std::int32_t fx = x + dx, fy = y + dy;
    if ((dx == 0 && dy == 0) || fx < 0 || fy < 0 || fx >= m_Width || fy >= m_Height) return 0.0;
    const std::int32_t front = fx + fy * m_Width;
    if (!FreeFor(front)) return 0.0;
    const Core::Direction push = modifier.Rotable ? facing : Core::Direction::None;
    const double both = Shoot(launcher, x, y, facing, front, {&modifier, push});
    // Per mana as the two together: the launcher's share of the pair's price.
    return both * launcher.Cost / std::max(1, launcher.Cost + modifier.Cost);
}

double BalancePlanner::LauncherValue(
    const Core::BuildingData& launcher, std::int32_t x, std::int32_t y, Core::Direction facing) const
{
    return Shoot(launcher, x, y, facing, -1, {});
}

double BalancePlanner::Shoot(const Core::BuildingData& launcher, std::int32_t x, std::int32_t y, Core::Direction facing,
    std::int32_t trialTile, PlacedModifier trial) const
{
    const Core::LauncherData* data = launcher.AsLauncherData();
    if (data == nullptr) return 0.0;
    std::vector<Shot> shots;
    for (float angle : VolleyAngles(data->FireMode, Core::Extension::ToDegree(facing))) {
        Shot shot;
        shot.Data = Copy(data->BulletData);
        shot.Data->SetSpeedDir(Core::Extension::DegreeToVector2(angle));
        if (shot.Data->Track != nullptr) shot.Data->Track->OnInit(*shot.Data);
        shot.Pos = {static_cast<float>(x), static_cast<float>(y)};
        shot.Last = x + y * m_Width;
        shot.HitsLeft = 1.0 + shot.Data->Piercing;
        shots.push_back(std::move(shot));
    }

    double damage = 0.0;
    for (std::size_t s = 0; s < shots.size(); ++s) {
        // Children are appended while this shot flies; it is moved out so the vector may grow.
        Shot shot = std::move(shots[s]);
        Core::BulletData& d = *shot.Data;
        for (int step = 0; step < MaxSteps; ++step) {
            d.ActiveTimer += Step;
            if (d.ActiveTimer > d.ActiveTime) break;
            d.Steer(Step);
            const engine::Vec2 next = shot.Pos + d.Speed * Step;
            const auto tx = static_cast<std::int32_t>(std::floor(next.x + 0.5f));
            const auto ty = static_cast<std::int32_t>(std::floor(next.y + 0.5f));
            const bool inside = tx >= 0 && ty >= 0 && tx < m_Width && ty < m_Height;
            const std::int32_t tile = inside ? tx + ty * m_Width : -1;
            if (!inside || m_Cells[static_cast<std::size_t>(tile)] == Cell::Wall) {
                if (!d.CanBounce()) break;
                d.BounceCounter += 1;
                const std::int32_t lx = shot.Last % m_Width, ly = shot.Last / m_Width;
                const bool flipX = tx != lx, flipY = ty != ly;
                d.Speed = {flipX || !flipY ? -d.Speed.x : d.Speed.x, flipY || !flipX ? -d.Speed.y : d.Speed.y};
                if (d.Track != nullptr) d.Track->OnInit(d);
                continue;
            }
            shot.Pos = next;
            if (tile == shot.Last) continue;
            shot.Last = tile;
            if (m_Cells[static_cast<std::size_t>(tile)] == Cell::Route) {
                const double chance = std::min(1.0, HitChance * std::max(d.Scale.x, d.Scale.y));
                const double hits = std::min(shot.HitsLeft, chance);
                damage += shot.Weight * hits * std::max(0.0, d.Damage - 2.0 * shot.HitsUsed);
                shot.HitsLeft -= hits;
                shot.HitsUsed += hits;
                if (shot.HitsLeft <= 1e-9) break;
                continue;
            }
            const PlacedModifier* modifier = &trial;
            if (tile != trialTile) {
                auto found = m_Modifiers.find(tile);
                if (found == m_Modifiers.end()) continue;
                modifier = &found->second;
            }
            const Core::BuildingData& entry = *modifier->Entry;
            const Core::Direction push = modifier->Facing;
            if (const Core::ValueModifierData* vm = entry.AsValueModifierData()) {
                if (vm->Track != nullptr) {
                    d.Track = vm->Track->Clone();
                    d.Track->OnInit(d);
                }
                d.Damage += vm->Damage;
                d.Bounce += vm->Bounce;
                d.Piercing += vm->Piercing;
                shot.HitsLeft += vm->Piercing;
                const float length = d.Speed.Length();
                const engine::Vec2 along = length > 0.00001f ? d.Speed / length : engine::Vec2{};
                const engine::Vec2 dir = push != Core::Direction::None ? Unit(push) : along;
                d.Speed += dir * vm->Speed;
                d.Acceleration += dir * vm->Acceleration;
                d.ActiveTime += vm->ActiveTime;
                if (vm->Scale.x != 0.0f || vm->Scale.y != 0.0f) {
                    const float l = d.Speed.Length();
                    const engine::Vec2 now = l > 0.00001f ? d.Speed / l : engine::Vec2{};
                    const float p = dir.x * now.x + dir.y * now.y;
                    d.Scale += engine::Vec2{vm->Scale.x * p, vm->Scale.y * p};
                    if (d.Scale.x < MinScale || d.Scale.y < MinScale) break;
                }
            } else if (const std::string* mode = entry.AsString()) {
                auto child = Copy(d);
                child->Scale = child->Scale * 0.75f;
                std::vector<float> angles;
                double weight = 1.0;
                if (*mode == "2") {
                    const float z = Core::Extension::ToDegree(push);
                    angles = {z + 45.0f, z - 45.0f};
                } else if (*mode == "R4") {
                    angles = {135.0f, 45.0f, -45.0f, -135.0f};
                    weight = 0.5;
                }
                if (child->Scale.x < MinScale || child->Scale.y < MinScale) angles.clear();
                child->ActiveTimer += (child->ActiveTime - child->ActiveTimer) * 0.5f;
                for (float angle : angles) {
                    if (shots.size() >= MaxShots) break;
                    Shot split;
                    split.Data = Copy(*child);
                    split.Data->SetSpeedDir(Core::Extension::DegreeToVector2(angle));
                    if (split.Data->Track != nullptr) split.Data->Track->OnInit(*split.Data);
                    split.Pos = {static_cast<float>(tile % m_Width), static_cast<float>(tile / m_Width)};
                    split.Last = tile;
                    split.Weight = shot.Weight * weight;
                    split.HitsLeft = shot.HitsLeft;
                    split.HitsUsed = shot.HitsUsed;
                    shots.push_back(std::move(split));
                }
                break;
            }
        }
    }
    return data->Cooldown > 0.0f ? damage / data->Cooldown : damage / Step;
}

void BalancePlanner::RefreshModifierOptions(PlacedLauncher& launcher)
{
    launcher.Options.clear();
    launcher.Upgrade.reset();
    launcher.Dearer.reset();
    if (launcher.Entry == nullptr) return;
    const double base = LauncherValue(*launcher.Entry, launcher.X, launcher.Y, launcher.Facing);
    launcher.Value = base;
    if (m_Strategy.Type == BalanceStrategy::Kind::LeanOn) {
        for (const Core::BuildingData* entry : m_Entries) {
            if (entry->AsLauncherData() == nullptr || entry == launcher.Entry) continue;
            if (!m_LeanIsModifier && entry->Id != m_Strategy.BuildingId) continue;
            const double value = LauncherValue(*entry, launcher.X, launcher.Y, launcher.Facing);
            if (entry->Cost >= DearFactor * launcher.Entry->Cost && value > 0.0 && (!launcher.Dearer || value > launcher.Dearer->Value))
                launcher.Dearer = Placement{launcher.X, launcher.Y, entry->Id, launcher.Facing, entry->Cost, value, true};
            const double gain = value - base;
            // Worth a demolition only when clearly better.
            if (gain <= 0.1 * base) continue;
            if (!launcher.Upgrade || gain / entry->Cost > launcher.Upgrade->Value / launcher.Upgrade->Cost)
                launcher.Upgrade = Placement{launcher.X, launcher.Y, entry->Id, launcher.Facing, entry->Cost, gain, true};
        }
    }
    {
        bool leantInFront = false;
        for (std::int32_t tile : launcher.Front) {
            auto found = m_Modifiers.find(tile);
            if (found != m_Modifiers.end() && found->second.Entry->Id == m_Strategy.BuildingId) leantInFront = true;
        }
        for (std::int32_t tile : launcher.Front) {
            if (!FreeFor(tile)) continue;
            for (const Core::BuildingData* entry : m_Entries) {
                if (!IsModifier(*entry)) continue;
                Placement best{tile % m_Width, tile / m_Width, entry->Id, Core::Direction::None, entry->Cost,
                    -std::numeric_limits<double>::infinity()};
                for (Core::Direction facing : Facings) {
                    const Core::Direction d = entry->Rotable ? facing : Core::Direction::None;
                    const double gain = Shoot(*launcher.Entry, launcher.X, launcher.Y, launcher.Facing, tile, {entry, d}) - base;
                    if (gain > best.Value) {
                        best.Value = gain;
                        best.Facing = d;
                    }
                    if (!entry->Rotable) break;
                }
                // A leant-on modifier goes in front of every launcher once, even when the estimate
                // sees no gain in it (but not where it spoils the volley); the tile after it takes
                // whatever is worth most.
                const bool forced = m_Strategy.BuildingId == entry->Id && !leantInFront && best.Value > -0.05 * base;
                if (best.Value > 0.0 || forced) {
                    if (best.Value <= 0.0 && entry->Rotable) best.Facing = launcher.Facing;
                    best.Value = std::max(best.Value, 0.0);
                    launcher.Options.push_back(best);
                }
            }
            // Modifiers are put in one at a time, nearest the launcher first.
            break;
        }
    }
}

std::optional<BalancePlanner::Placement> BalancePlanner::Next(std::int32_t mana) const
{
    if (m_Strategy.Type == BalanceStrategy::Kind::Nothing) return std::nullopt;
    const bool greedy = m_Strategy.Type == BalanceStrategy::Kind::Greedy;

    // A leant-on modifier comes first wherever a launcher has room in front for it and it adds
    // to the volley. Where the estimate sees no gain in it, it is bought with the mana left over
    // from the best other purchase (bought first, it took the next launcher's mana in the first
    // waves and lost the level there).
    if (m_LeanIsModifier)
        if (const Placement* leant = LeantModifier(mana, true)) return *leant;

    const Placement* best = nullptr;
    double bestScore = 0.0;
    const bool leanOnLauncher = m_Strategy.Type == BalanceStrategy::Kind::LeanOn && !m_LeanIsModifier;
    auto consider = [&](const Placement& option) {
        if (greedy && option.Cost > mana) return;
        if (option.Value <= 0.0) return;
        const double score = greedy ? option.Value : option.Value / std::max(1, option.Cost);
        if (best == nullptr || score > bestScore) {
            best = &option;
            bestScore = score;
        }
    };
    for (std::size_t e = 0; e < m_LauncherOptions.size(); ++e) {
        const auto& options = m_LauncherOptions[e];
        // Taken and kept tiles stay so: the cursor passes them once.
        std::size_t& at = m_Cursor[e];
        for (; at < options.size(); ++at) {
            const std::int32_t tile = options[at].X + options[at].Y * m_Width;
            if (FreeFor(tile) && !m_Kept[static_cast<std::size_t>(tile)]) break;
        }
        if (at < options.size() && Opener(options[at].BuildingId)) {
            // The first of the leant-on launcher as soon as it can be paid.
            if (leanOnLauncher && m_LeantPlaced == 0 && options[at].BuildingId == m_Strategy.BuildingId &&
                options[at].Cost <= mana)
                return options[at];
            consider(options[at]);
        }
    }
    for (const PlacedLauncher& launcher : m_Launchers) {
        for (const Placement& option : launcher.Options) consider(option);
        // Never saved up for: early on it would starve the defence it is meant to improve.
        if (launcher.Upgrade && launcher.Upgrade->Cost <= mana) consider(*launcher.Upgrade);
    }
    if (m_LeanIsModifier)
        if (const Placement* leant = LeantModifier(best != nullptr ? mana - best->Cost : mana, false)) return *leant;
    if (best != nullptr && best->Cost <= mana) return *best;
    if (const Placement* dearer = RichUpgrade(mana)) return *dearer;
    if (best == nullptr) return std::nullopt;
    // Saving up needs kills to pay for it: with no launcher yet, the best that can be paid now.
    if (greedy || !m_Launchers.empty()) return std::nullopt;
    const Placement* affordable = nullptr;
    for (const auto& options : m_LauncherOptions)
        for (const Placement& option : options) {
            const std::int32_t tile = option.X + option.Y * m_Width;
            if (option.Cost > mana || !FreeFor(tile) || m_Kept[static_cast<std::size_t>(tile)]) continue;
            if (!Opener(option.BuildingId)) break;
            if (affordable == nullptr || option.Value > affordable->Value) affordable = &option;
            break;
        }
    if (affordable == nullptr) return std::nullopt;
    return *affordable;
}

const BalancePlanner::Placement* BalancePlanner::LeantModifier(std::int32_t mana, bool gaining) const
{
    for (const PlacedLauncher& launcher : m_Launchers)
        for (const Placement& option : launcher.Options)
            // Saving up for it before any launcher had room would starve the first waves.
            if (option.BuildingId == m_Strategy.BuildingId && option.Cost <= mana && (!gaining || option.Value > 0.0))
                return &option;
    return nullptr;
}

const BalancePlanner::Placement* BalancePlanner::RichUpgrade(std::int32_t mana) const
{
    // Once the ground is full a long run earns faster than anything can be placed. The estimate
    // counts at most one enemy met per road tile a bullet enters, but in the crowded late waves
    // a slow, wide, piercing bullet meets several there, so the dear launcher is worth more in
    // play than its estimate across a road (runs that replace cheap launchers by it kill more
    // and last longer). Mana well beyond its price goes into it, where it loses least.
    if (m_Strategy.Type != BalanceStrategy::Kind::LeanOn) return nullptr;
    const Placement* chosen = nullptr;
    double chosenGain = 0.0;
    for (const PlacedLauncher& launcher : m_Launchers) {
        if (!launcher.Dearer || launcher.Dearer->Cost * (1.0 + RichMargin) > mana) continue;
        const double gain = launcher.Dearer->Value - launcher.Value;
        if (chosen == nullptr || gain > chosenGain) {
            chosen = &*launcher.Dearer;
            chosenGain = gain;
        }
    }
    return chosen;
}

void BalancePlanner::Done(const Placement& placement, bool built)
{
    const std::int32_t tile = placement.X + placement.Y * m_Width;
    m_Cells[static_cast<std::size_t>(tile)] = Cell::Taken;
    const Core::BuildingData* entry = nullptr;
    for (const Core::BuildingData* e : m_Entries)
        if (e->Id == placement.BuildingId) entry = e;
    if (placement.Replace) {
        for (PlacedLauncher& launcher : m_Launchers)
            if (launcher.X == placement.X && launcher.Y == placement.Y) {
                // A refused replacement leaves the tile empty (the old launcher is gone): given up.
                if (built && entry != nullptr) {
                    launcher.Entry = entry;
                    if (entry->Id == m_Strategy.BuildingId) ++m_LeantPlaced;
                } else {
                    launcher.Entry = nullptr;
                }
                RefreshModifierOptions(launcher);
            }
        return;
    }
    if (built && entry != nullptr && !IsModifier(*entry)) {
        if (entry->Id == m_Strategy.BuildingId)
            ++m_LeantPlaced;
        else
            ++m_Openers;
        PlacedLauncher launcher{entry, placement.X, placement.Y, placement.Facing, {}, {}, std::nullopt, std::nullopt, 0.0};
        std::int32_t dx = 0, dy = 0;
        TileStep(placement.Facing, dx, dy);
        for (std::int32_t k = 1; k <= 2 && (dx != 0 || dy != 0); ++k) {
            const std::int32_t fx = placement.X + dx * k, fy = placement.Y + dy * k;
            if (fx < 0 || fy < 0 || fx >= m_Width || fy >= m_Height) break;
            const std::int32_t front = fx + fy * m_Width;
            if (!FreeFor(front) || m_Kept[static_cast<std::size_t>(front)]) break;
            launcher.Front.push_back(front);
            m_Kept[static_cast<std::size_t>(front)] = true;
        }
        m_Launchers.push_back(std::move(launcher));
        RefreshModifierOptions(m_Launchers.back());
        return;
    }
    if (built && entry != nullptr) m_Modifiers[tile] = {entry, placement.Facing};
    // Only the launcher that kept this tile sees its options change.
    for (PlacedLauncher& launcher : m_Launchers)
        if (std::find(launcher.Front.begin(), launcher.Front.end(), tile) != launcher.Front.end())
            RefreshModifierOptions(launcher);
}
