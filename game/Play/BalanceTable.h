// The balance tool's results: the runs of each level and strategy gathered over their seeds,
// the best strategy of each level marked, printed as a table or as JSON lines.
//
// A strategy ranks above another on a level when more of its seeds held to the time limit,
// then when its mean game-over wave is later, then when it killed more.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Play/BalanceRun.h"

class BalanceTable {
public:
    struct Row {
        std::string Level;
        std::string Strategy;
        std::vector<std::uint64_t> Seeds;
        std::vector<std::optional<std::int32_t>> Wave;
        std::vector<std::int32_t> Kills;
        std::vector<std::int32_t> ManaUnspent;
        std::vector<std::int32_t> ManaSpent;
        // Game seconds each run lasted: to the heart's fall, or the time limit.
        std::vector<float> Seconds;
        // Buildings placed over all seeds, by name.
        std::map<std::string, std::int32_t> Built;
        bool Best = false;

        std::int32_t Held() const;
        // Mean game-over wave of the seeds that fell; 0 when none did.
        double MeanWave() const;
        double MeanKills() const;
        std::string ToJson() const;
    };

    // Rows follow the order in which their first outcome came, which the caller keeps as
    // levels, then strategies.
    void Add(const BalanceRun::Outcome& outcome);
    // Marks the best row of every level.
    void Rank();

    const std::vector<Row>& Rows() const { return m_Rows; }
    const Row* Best(const std::string& level) const;
    std::string ToJsonLines() const;
    std::string ToText() const;

private:
    std::vector<Row> m_Rows;
};
