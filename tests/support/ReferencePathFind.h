// The flow-field search in its plainest form, kept to check PathFind against: an open list of
// (tile, cost) pairs, stably re-sorted by cost before every removal and emptied from the front,
// so equal costs leave in the order they were added. Quadratic; small grids only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "Core/PathFind.h"

namespace test {

struct ReferenceFlowField {
    std::vector<std::int32_t> Paths;
    std::vector<Core::Direction> Directions;
};

inline ReferenceFlowField ReferencePathFind(std::int32_t width, std::int32_t height, const std::vector<std::int32_t>& weights,
    const std::vector<std::int32_t>& destinations)
{
    auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    ReferenceFlowField field{std::vector<std::int32_t>(count, -1), std::vector<Core::Direction>(count, Core::Direction::None)};
    std::vector<std::pair<std::int32_t, std::int32_t>> open;
    for (std::int32_t d : destinations) {
        open.emplace_back(d, 0);
        field.Paths[static_cast<std::size_t>(d)] = -2;
    }
    while (true) {
        std::stable_sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        if (open.empty()) break;
        auto [i, c] = open.front();
        open.erase(open.begin());
        std::int32_t x = i % width;
        std::int32_t y = i / width;
        for (int k = 0; k < 4; ++k) {
            const PathFind::Dir& dir = ((x + y) % 2 != 0) ? PathFind::Dirs[k] : PathFind::Dirs[3 - k];
            std::int32_t nx = x + dir.dx;
            std::int32_t ny = y + dir.dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            auto n = static_cast<std::size_t>(nx + ny * width);
            if (field.Paths[n] != -1) continue;
            // Tiles marked impassable are never entered.
            if (weights[n] < 0) continue;
            field.Paths[n] = i;
            field.Directions[n] = dir.direction;
            open.emplace_back(static_cast<std::int32_t>(n), c + weights[n]);
        }
    }
    return field;
}

inline ReferenceFlowField ReferencePathFind(const PathFind& pathFind)
{
    return ReferencePathFind(pathFind.Width(), pathFind.Height(), pathFind.Weights(), pathFind.Destinations());
}

} // namespace test
