// An immediate-mode list of debug shapes in world units: anything may add lines and wire
// rectangles during a frame; the render system draws them over the world when the overlay is
// on and empties the list after every drawn frame. While the overlay is off, additions are
// dropped, so callers need not check.
#pragma once

#include <vector>

#include "engine/core/Vec.h"

namespace engine {

class DebugDraw {
public:
    struct Line {
        Vec3 from;
        Vec3 to;
        Rgba color;
    };

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);

    void AddLine(Vec3 from, Vec3 to, Rgba color);
    // An axis-aligned outline centred on `center`, `size` wide and high.
    void AddWireRect(Vec2 center, Vec2 size, Rgba color);

    const std::vector<Line>& Lines() const { return m_Lines; }
    void Clear() { m_Lines.clear(); }

private:
    bool m_Enabled = false;
    std::vector<Line> m_Lines;
};

} // namespace engine
