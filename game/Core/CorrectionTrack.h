// Snaps the bullet, when bound, to the nearest of the eight directions and keeps it there. A
// new initial degree (the heading a wall bounced the bullet to) is snapped again on the next
// update, so the bullet flies on from the bounce instead of turning back into the wall.
#pragma once

#include "Core/Track.h"

namespace Core {

class CorrectionTrack final : public Track {
public:
    static constexpr std::string_view Tag = "Core.CorrectionTrack, GameScripts";

    void OnInit(const BulletData& bullet) override;
    void OnUpdate(float dt) override;
    std::unique_ptr<Track> Clone() const override { return std::make_unique<CorrectionTrack>(); }
    Track* CloneInto(void* space) const override { return Place(space, CorrectionTrack()); }
    Track* MoveInto(void* space) override { return Place(space, std::move(*this)); }
    std::string_view TypeTag() const override { return Tag; }

private:
    void Snap();

    float m_SnappedFrom = 0.0f; // the initial degree the direction was snapped from
};

} // namespace Core
