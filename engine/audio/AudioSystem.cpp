/*
 * Keeps the audio device open for the system's lifetime and ticks the registered sources once per
 * frame. Sources are held by handle, not owned, and a second registration of the same source is
 * ignored, since a duplicate would run its clock at double speed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"

namespace engine {

AudioSystem::AudioSystem(AudioDeviceMode mode) : m_Mixer(AudioMixer::CreateDefault())
{
    AudioDevice::Open(mode);
    m_Sources.reserve(16);
}

AudioSystem::~AudioSystem() { AudioDevice::Close(); }

AudioSystem& AudioSystem::Ensure(Scene& scene)
{
    if (AudioSystem* existing = scene.GetSystem<AudioSystem>()) return *existing;
    return scene.AddSystem<AudioSystem>();
}

void AudioSystem::Register(AudioSource& source)
{
    Handle<AudioSource> handle(&source);
    if (std::find(m_Sources.begin(), m_Sources.end(), handle) == m_Sources.end()) m_Sources.push_back(handle);
}

void AudioSystem::Advance(float seconds)
{
    // Handles whose source is gone test false and must be dropped before the loop dereferences
    // them.
    std::erase_if(m_Sources, [](const Handle<AudioSource>& h) { return !h; });
    for (const auto& h : m_Sources) h->Advance(seconds);
}

void AudioSystem::BeginFrame(Scene& scene) { Advance(scene.GetTime().UnscaledDeltaTime()); }

} // namespace engine
