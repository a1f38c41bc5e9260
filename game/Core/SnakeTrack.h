// A wave that turns left first: the heading turns at speed * cos u / (1 + sin^2 u)^1.5
// radians per second, u = 1.2 * distance travelled.
#pragma once

#include "Core/Track.h"

namespace Core {

class SnakeTrack final : public Track {
public:
    static constexpr std::string_view Tag = "Core.SnakeTrack, GameScripts";

    void OnUpdate(float dt) override;
    std::unique_ptr<Track> Clone() const override { return std::make_unique<SnakeTrack>(); }
    Track* CloneInto(void* space) const override { return Place(space, SnakeTrack()); }
    Track* MoveInto(void* space) override { return Place(space, std::move(*this)); }
    std::string_view TypeTag() const override { return Tag; }

private:
    float x = 0.0f;
};

} // namespace Core
