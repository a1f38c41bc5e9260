// A run's journal: what a run was started from and every player action that changed it, each
// with the fixed step at which it took effect, plus state hashes taken on the way (every
// CheckpointSteps steps, and at the end) to check a replay against. The text layout is
// described in docs/journal.md.
//
// The reader takes outside input: it refuses, with one clear message, a text larger than
// MaxBytes, more than MaxActions actions or MaxCheckpoints hashes, a step beyond MaxStep or
// earlier than the line before it, a line or value it does not know, and another format
// version. Whether the journal fits a level file and catalogue is the replayer's question.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/PlayerAction.h"
#include "Play/StateHash.h"

class Journal {
public:
    static constexpr int FormatVersion = 1;
    static constexpr std::int64_t CheckpointSteps = 50;
    static constexpr std::size_t MaxBytes = 8u << 20;
    static constexpr std::size_t MaxActions = 200000;
    static constexpr std::size_t MaxCheckpoints = 100000;
    // About a year of play at 50 steps a second.
    static constexpr std::int64_t MaxStep = std::int64_t{1} << 31;

    struct Action {
        std::int64_t Step = 0;
        Core::PlayerAction What;
        bool operator==(const Action&) const = default;
    };
    struct Checkpoint {
        std::int64_t Step = 0;
        StateHash Hash;
        // As written: a hand-edited total that no longer matches the parts is a difference.
        std::uint64_t Total = 0;
        static Checkpoint Of(std::int64_t step, const StateHash& hash) { return {step, hash, hash.Total()}; }
        bool operator==(const Checkpoint&) const = default;
    };

    std::string GameVersion;
    // Where the level was read from: a resource path ("Config/Map/Map_1") or a file path.
    std::string Level;
    std::uint64_t LevelHash = 0;
    std::uint64_t CatalogueHash = 0;
    std::uint64_t Seed = 0;
    std::vector<Action> Actions;
    std::vector<Checkpoint> Checkpoints;
    // The state where the journal was last written.
    std::optional<Checkpoint> End;
    // The player left the level through the menu: the run is over and cannot be continued.
    bool Left = false;

    std::int64_t EndStep() const { return End ? End->Step : 0; }

    std::string ToText() const;

    struct ParseResult;
    static ParseResult Parse(std::string_view text, const std::string& name);
    // Reads and parses a journal file.
    static ParseResult Load(const std::filesystem::path& path);
    // Writes atomically; an error text on failure.
    std::optional<std::string> Save(const std::filesystem::path& path) const;

    static std::string Hex(std::uint64_t value);

    bool operator==(const Journal&) const = default;
};

struct Journal::ParseResult {
    std::optional<Journal> Value;
    std::string Error; // "NAME:LINE: why" when Value is none
};
