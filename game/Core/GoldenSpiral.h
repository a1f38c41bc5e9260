// Clockwise half circles whose radius grows by 0.5 after each stretch.
#pragma once

#include "Core/Track.h"

namespace Core {

class GoldenSpiral final : public Track {
public:
    static constexpr std::string_view Tag = "Core.GoldenSpiral, GameScripts";

    void OnUpdate(float dt) override;
    std::unique_ptr<Track> Clone() const override { return std::make_unique<GoldenSpiral>(); }
    Track* CloneInto(void* space) const override { return Place(space, GoldenSpiral()); }
    Track* MoveInto(void* space) override { return Place(space, std::move(*this)); }
    std::string_view TypeTag() const override { return Tag; }

    float Radius() const { return m_Radius; }

private:
    float m_Radius = 0.5f;
    // Length of the current stretch and the distance travelled on it.
    float x = 1.5707964f;
    float t = 0.0f;
};

} // namespace Core
