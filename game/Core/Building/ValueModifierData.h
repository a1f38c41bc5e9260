// Catalogue parameters of a value modifier (tag "Core.ValueModifierData, GameScripts").
// Speed, Acceleration, ActiveTime and Scale are spread over a crossing; Damage, Bounce,
// Piercing and Track act once per passage. Only the track's kind is used.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "Core/Track.h"
#include "engine/core/Vec.h"

namespace Core {

class ValueModifierData {
public:
    static constexpr std::string_view Tag = "Core.ValueModifierData, GameScripts";

    float Speed = 0.0f;
    float Acceleration = 0.0f;
    std::int32_t Damage = 0;
    float ActiveTime = 0.0f;
    engine::Vec2 Scale{};
    std::int32_t Bounce = 0;
    std::unique_ptr<Core::Track> Track;
    std::int32_t Piercing = 0;
};

} // namespace Core
