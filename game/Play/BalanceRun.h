// One balance run: a level played headless by one strategy with one seed, building only with
// the mana the level gives and the kills earn, until the heart falls or the time runs out.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Play/BalanceStrategy.h"

class BalanceRun {
public:
    struct Options {
        // A resource path ("Config/Map/Map_1") or a level file.
        std::string Level;
        BalanceStrategy Strategy;
        std::uint64_t Seed = 1;
        double Seconds = 1800.0;
        float Speed = 3.0f;
    };

    struct Outcome {
        std::string Level;
        std::string Strategy;
        std::uint64_t Seed = 1;
        // The wave the heart fell in; none when it held to the time limit.
        std::optional<std::int32_t> Wave;
        std::int32_t Kills = 0;
        std::int32_t ManaUnspent = 0;
        std::int32_t ManaSpent = 0;
        float Seconds = 0.0f;
        // Most bullets alive at once: a catalogue that lets bullets live for ever shows here.
        std::int32_t PeakBullets = 0;
        // Buildings placed, by catalogue name.
        std::map<std::string, std::int32_t> Built;
        // Why the run could not be played; empty when it was.
        std::string Error;

        // One JSON object on one line, and back.
        std::string ToJson() const;
        static std::optional<Outcome> FromJson(const std::string& line);
    };

    static Outcome Play(const Options& options);
};
