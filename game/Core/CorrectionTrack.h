// Snaps the bullet once, when bound, to the nearest of the eight directions; the direction
// never changes afterwards.
#pragma once

#include "Core/Track.h"

namespace Core {

class CorrectionTrack final : public Track {
public:
    static constexpr std::string_view Tag = "Core.CorrectionTrack, GameScripts";

    void OnInit(const BulletData& bullet) override;
    std::unique_ptr<Track> Clone() const override { return std::make_unique<CorrectionTrack>(); }
    std::string_view TypeTag() const override { return Tag; }
};

} // namespace Core
