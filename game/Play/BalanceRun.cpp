/*
 * Plays a level through the headless runner with a planner hooked into its per-frame callback, and
 * turns what comes out into an Outcome that can travel as one line of JSON. Play notes level,
 * strategy and seed first, so even a failed run can be told apart; the callback adds up spending
 * and buildings while the run goes on, and the runner's report supplies the rest afterwards.
 * ToJson and FromJson share their key names, so a change to one needs the same change in the
 * other.
 */
#include "Play/BalanceRun.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "Constant/Game.h"
#include "Core/Building/BuildingData.h"
#include "Core/GameLogic.h"
#include "Core/PlayerActions.h"
#include "Play/BalancePlanner.h"
#include "Play/HeadlessRunner.h"

// The ordered JSON type keeps the keys in the order they are set here, and dump without an indent
// puts everything on one line. A missing wave is written as null.
std::string BalanceRun::Outcome::ToJson() const
{
    nlohmann::ordered_json j;
    j["level"] = Level;
    j["strategy"] = Strategy;
    j["seed"] = Seed;
    j["wave"] = Wave ? nlohmann::ordered_json(*Wave) : nlohmann::ordered_json(nullptr);
    j["kills"] = Kills;
    j["manaUnspent"] = ManaUnspent;
    j["manaSpent"] = ManaSpent;
    j["seconds"] = Seconds;
    j["peakBullets"] = PeakBullets;
    j["built"] = Built;
    if (!Error.empty()) j["error"] = Error;
    return j.dump();
}

std::optional<BalanceRun::Outcome> BalanceRun::Outcome::FromJson(const std::string& line)
{
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object and so fails the next test.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    // A missing key or a value of the wrong type throws out of here, so a half-filled outcome is
    // never returned. Only the error key may be absent.
    try {
        Outcome o;
        o.Level = j.at("level").get<std::string>();
        o.Strategy = j.at("strategy").get<std::string>();
        o.Seed = j.at("seed").get<std::uint64_t>();
        if (!j.at("wave").is_null()) o.Wave = j.at("wave").get<std::int32_t>();
        o.Kills = j.at("kills").get<std::int32_t>();
        o.ManaUnspent = j.at("manaUnspent").get<std::int32_t>();
        o.ManaSpent = j.at("manaSpent").get<std::int32_t>();
        o.Seconds = j.at("seconds").get<float>();
        o.PeakBullets = j.at("peakBullets").get<std::int32_t>();
        o.Built = j.at("built").get<std::map<std::string, std::int32_t>>();
        if (j.contains("error")) o.Error = j.at("error").get<std::string>();
        return o;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

BalanceRun::Outcome BalanceRun::Play(const Options& options)
{
    Outcome outcome;
    outcome.Level = options.Level;
    outcome.Strategy = options.Strategy.Name;
    outcome.Seed = options.Seed;

    // Lives outside the callback because it must remember its placements from frame to frame.
    std::unique_ptr<BalancePlanner> planner;
    HeadlessRunner::Options run;
    run.LevelPath = options.Level;
    run.Seconds = options.Seconds;
    run.Speed = options.Speed;
    run.Seed = options.Seed;
    run.StopAtGameOver = true;
    run.BeforeFrame = [&](engine::Scene&) {
        // The planner needs the level's grid and path finder, so it is made on the first frame
        // that has both; earlier frames build nothing.
        if (planner == nullptr) {
            if (GameLogic::Tilemap() == nullptr || GameLogic::PathFind() == nullptr) return;
            planner = std::make_unique<BalancePlanner>(
                options.Strategy, *GameLogic::Tilemap(), *GameLogic::PathFind(), Constant::Game::BuildingDataDic);
        }
        // One building a frame at most, as a player's taps would.
        std::optional<BalancePlanner::Placement> next = planner->Next(GameLogic::Mana());
        if (!next) return;
        // The old launcher has to go first, since the new one takes its tile.
        if (next->Replace) PlayerActions::Apply(PlayerActions::Demolish(next->X, next->Y));
        const bool built = PlayerActions::Apply(PlayerActions::Build(next->X, next->Y, next->BuildingId, next->Facing));
        // Refusals are reported too, so that the planner gives the tile up rather than offering it
        // again.
        planner->Done(*next, built);
        if (!built) return;
        // Only accepted buildings count, each at its full cost, even when it replaces another.
        outcome.ManaSpent += next->Cost;
        outcome.Built[Constant::Game::BuildingDataDic[next->BuildingId].Name] += 1;
    };

    HeadlessRunner::Result result = HeadlessRunner::Run(run);
    // Wave stays empty here just as in a run that held, so Error must be looked at first.
    if (!result.Run) {
        outcome.Error = result.Errors.empty() ? "the run could not start" : result.Errors.front();
        return outcome;
    }
    const HeadlessRunner::Report& report = *result.Run;
    if (report.GameOver) outcome.Wave = report.Waves;
    outcome.Kills = report.EnemiesKilled;
    outcome.ManaUnspent = report.Mana;
    outcome.Seconds = report.UsedTime;
    outcome.PeakBullets = report.PeakBullets;
    return outcome;
}
