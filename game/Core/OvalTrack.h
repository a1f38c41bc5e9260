// Follows the tangent of the ellipse x^2/aSqr + y^2/bSqr = 1 clockwise, x advancing at
// m_Speed per second whatever the bullet's speed, turned by the initial degree.
#pragma once

#include <cstdint>

#include "Core/Track.h"

namespace Core {

class OvalTrack final : public Track {
public:
    static constexpr std::string_view Tag = "Core.OvalTrack, GameScripts";

    void OnUpdate(float dt) override;
    std::unique_ptr<Track> Clone() const override { return std::make_unique<OvalTrack>(); }
    Track* CloneInto(void* space) const override { return Place(space, OvalTrack()); }
    Track* MoveInto(void* space) override { return Place(space, std::move(*this)); }
    std::string_view TypeTag() const override { return Tag; }

private:
    float m_Speed = 1.0f;
    float aSqr = 2.0f;
    float a = 1.4142135f;
    float bSqr = 1.0f;
    float x = 0.0f;
    float m_Sign = 1.0f;
    // The unit vector of m_InitialDegree, for the degree whose bits are m_TurnOf (+0 at first).
    engine::Vec2 m_Turn{1.0f, 0.0f};
    std::uint32_t m_TurnOf = 0;
};

} // namespace Core
