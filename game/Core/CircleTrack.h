// Turns the bullet clockwise at speed / m_Radius radians per second: a circle of radius 1.
#pragma once

#include "Core/Track.h"

namespace Core {

class CircleTrack final : public Track {
public:
    static constexpr std::string_view Tag = "Core.CircleTrack, GameScripts";

    void OnUpdate(float dt) override;
    std::unique_ptr<Track> Clone() const override { return std::make_unique<CircleTrack>(); }
    Track* CloneInto(void* space) const override { return Place(space, CircleTrack()); }
    Track* MoveInto(void* space) override { return Place(space, std::move(*this)); }
    std::string_view TypeTag() const override { return Tag; }

private:
    float m_Radius = 1.0f;
};

} // namespace Core
