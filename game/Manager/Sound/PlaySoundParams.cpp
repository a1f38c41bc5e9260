/*
 * Fills a pooled record for one play request, overwriting the three settings whatever the record
 * held before; Clear puts them back to their defaults.
 */
#include "Manager/Sound/PlaySoundParams.h"

#include "Manager/ReferencePool/ReferencePool.h"

std::unique_ptr<PlaySoundParams> PlaySoundParams::Create(std::int32_t priority, float volume, bool loop)
{
    auto params = ReferencePool::Acquire<PlaySoundParams>();
    params->Priority = priority;
    params->VolumeInSoundGroup = volume;
    params->Loop = loop;
    return params;
}

void PlaySoundParams::Clear()
{
    Priority = 0;
    VolumeInSoundGroup = 0.0f;
    Loop = false;
}
