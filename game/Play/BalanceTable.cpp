/*
 * Gathers run outcomes into one row per level and strategy, then ranks and prints the rows. Add
 * appends to parallel lists, so one index means the same run in each of them. Rank works on the
 * rows present when it is called and sets the mark that Best, ToJsonLines and ToText read, so it
 * belongs after the last Add and before those.
 */
#include "Play/BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include <nlohmann/json.hpp>

std::int32_t BalanceTable::Row::Held() const
{
    return static_cast<std::int32_t>(std::count_if(Wave.begin(), Wave.end(), [](const auto& w) { return !w.has_value(); }));
}

// Seeds that held are left out rather than counted as zero: waves 5, none and 8 give 6.5.
double BalanceTable::Row::MeanWave() const
{
    double sum = 0.0;
    int fell = 0;
    for (const auto& w : Wave)
        if (w) {
            sum += *w;
            ++fell;
        }
    return fell > 0 ? sum / fell : 0.0;
}

// Starting from 0.0 makes the sum a double, so large kill counts cannot overflow an integer.
double BalanceTable::Row::MeanKills() const
{
    return Kills.empty() ? 0.0 : std::accumulate(Kills.begin(), Kills.end(), 0.0) / static_cast<double>(Kills.size());
}

std::string BalanceTable::Row::ToJson() const
{
    nlohmann::ordered_json j;
    j["level"] = Level;
    j["strategy"] = Strategy;
    j["seeds"] = Seeds;
    nlohmann::ordered_json waves = nlohmann::ordered_json::array();
    for (const auto& w : Wave) waves.push_back(w ? nlohmann::ordered_json(*w) : nlohmann::ordered_json(nullptr));
    j["wave"] = waves;
    j["kills"] = Kills;
    j["manaUnspent"] = ManaUnspent;
    j["manaSpent"] = ManaSpent;
    nlohmann::ordered_json seconds = nlohmann::ordered_json::array();
    // Widened before rounding to tenths, so that 12.34 is written as 12.3 without the stray digits
    // of a float.
    for (float t : Seconds) seconds.push_back(std::round(static_cast<double>(t) * 10.0) / 10.0);
    j["seconds"] = seconds;
    j["built"] = Built;
    j["best"] = Best;
    return j.dump();
}

void BalanceTable::Add(const BalanceRun::Outcome& outcome)
{
    auto row = std::find_if(
        m_Rows.begin(), m_Rows.end(), [&](const Row& r) { return r.Level == outcome.Level && r.Strategy == outcome.Strategy; });
    if (row == m_Rows.end()) {
        // The values follow the order of Row's fields, so a field added there needs its place here
        // too. Growing the vector may invalidate iterators, hence the fresh one on the next line.
        m_Rows.push_back({outcome.Level, outcome.Strategy, {}, {}, {}, {}, {}, {}, {}, false});
        row = m_Rows.end() - 1;
    }
    // Every list gets exactly one entry per outcome, which keeps them aligned. A seed added twice
    // counts twice.
    row->Seeds.push_back(outcome.Seed);
    row->Wave.push_back(outcome.Wave);
    row->Kills.push_back(outcome.Kills);
    row->ManaUnspent.push_back(outcome.ManaUnspent);
    row->ManaSpent.push_back(outcome.ManaSpent);
    row->Seconds.push_back(outcome.Seconds);
    for (const auto& [name, count] : outcome.Built) row->Built[name] += count;
}

namespace {
bool Better(const BalanceTable::Row& a, const BalanceTable::Row& b)
{
    // Held seeds count per seed run, so rows with different seed counts still compare.
    const double heldA = static_cast<double>(a.Held()) / std::max<std::size_t>(1, a.Wave.size());
    // The floor of 1 avoids dividing by zero for a row without runs. Two held of four and three of
    // six both give 0.5, and the tie passes to the next test.
    const double heldB = static_cast<double>(b.Held()) / std::max<std::size_t>(1, b.Wave.size());
    if (heldA != heldB) return heldA > heldB;
    // When every seed of both rows held, both means are 0 and the kills decide.
    if (a.MeanWave() != b.MeanWave()) return a.MeanWave() > b.MeanWave();
    return a.MeanKills() > b.MeanKills();
}
} // namespace

void BalanceTable::Rank()
{
    // One best row per level: the first of those that nothing beats.
    std::map<std::string, Row*> best;
    for (Row& row : m_Rows) {
        // Clears marks from an earlier call, so ranking again after more outcomes is fine.
        row.Best = false;
        Row*& b = best[row.Level];
        // Better is strict, so in a full tie the earlier row stays. The pointers hold because no
        // row is added during the loop.
        if (b == nullptr || Better(row, *b)) b = &row;
    }
    for (auto& [level, row] : best) row->Best = true;
}

// Gives null for an unknown level or before Rank has run. A later Add may move the rows and leave
// the pointer dangling.
const BalanceTable::Row* BalanceTable::Best(const std::string& level) const
{
    for (const Row& row : m_Rows)
        if (row.Level == level && row.Best) return &row;
    return nullptr;
}

std::string BalanceTable::ToJsonLines() const
{
    std::string out;
    for (const Row& row : m_Rows) out += row.ToJson() + "\n";
    return out;
}

std::string BalanceTable::ToText() const
{
    std::string out;
    char line[512];
    std::snprintf(line, sizeof line, "%-22s %-28s %-24s %6s %8s %9s %9s\n", "level", "strategy", "game-over wave per seed",
        "mean", "kills", "spent", "unspent");
    out += line;
    for (const Row& row : m_Rows) {
        std::string waves;
        // One entry per seed in the order added, such as "7 held 9".
        for (const auto& w : row.Wave) {
            if (!waves.empty()) waves += ' ';
            waves += w ? std::to_string(*w) : std::string("held");
        }
        const auto mean = [](const std::vector<std::int32_t>& v) {
            return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
        };
        // The widths are minimums, so a longer name or wave list pushes the later columns right.
        // The star marks the level's best row.
        std::snprintf(line, sizeof line, "%-22s %-28s %-24s %6.1f %8.0f %9.0f %9.0f%s\n", row.Level.c_str(),
            (row.Strategy + (row.Best ? " *" : "")).c_str(), waves.c_str(), row.MeanWave(), row.MeanKills(), mean(row.ManaSpent),
            mean(row.ManaUnspent), "");
        out += line;
    }
    return out;
}
