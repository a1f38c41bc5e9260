// A 64-bit hash of everything in a run that decides how it goes on, taken in a fixed order,
// in parts so that two runs that part ways tell where:
//
//   controller  hit points, mana, the run's statistics
//   spawner     wave, release schedule and its clock
//   enemies     by serial: position, heading, path target, size, speed, hit points, reward
//   bullets     by serial: position, heading, speed, acceleration, damage, lifetime, scale,
//               bounces, piercing, colour, track state
//   buildings   by tile: content, building id, facing, whether it may go, launcher timer
//   random      the shared random source's state
//
// Serial ids count from the run's first (RunBase), so runs in one process compare with runs in
// a fresh one. Floats go in by their bits: equal hashes mean equal states, not near ones.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class StateHash {
public:
    enum Part { Controller, Spawner, Enemies, Bullets, Buildings, Random, PartCount };

    // The serial ids the run's first enemy and bullet got.
    struct RunBase {
        std::int32_t Enemy = 0;
        std::int32_t Bullet = 0;
        static RunBase Now();
    };

    std::array<std::uint64_t, PartCount> Parts{};

    // The parts folded into one.
    std::uint64_t Total() const;
    // The names of the parts that differ, comma separated ("enemies, bullets").
    std::string Differences(const StateHash& other) const;
    static const char* PartName(int part);

    // The running game's state.
    static StateHash Of(const RunBase& base);

    bool operator==(const StateHash&) const = default;
};
