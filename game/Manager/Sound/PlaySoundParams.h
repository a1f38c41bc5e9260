// How one sound is to be played, handed to SoundManager::PlaySound, which releases it to the
// reference pool in the same call. Records are pooled so a click allocates nothing once warm.
#pragma once

#include <cstdint>
#include <memory>

#include "Manager/ReferencePool/IReference.h"

class PlaySoundParams : public IReference {
public:
    std::int32_t Priority = 0; // larger is more important
    float VolumeInSoundGroup = 0.0f; // channel volume when the sound starts, 0 to 1
    bool Loop = false;

    // A record from the reference pool, filled in.
    static std::unique_ptr<PlaySoundParams> Create(std::int32_t priority, float volume, bool loop);

    void Clear() override;
};
