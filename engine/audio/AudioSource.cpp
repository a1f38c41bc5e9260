/*
 * Holds a sound's play state and clock and mirrors each change to one device channel, held from
 * construction to destruction. Play, SetTime and SetLoop start the chunk at m_Time, while Advance
 * moves that clock and decides when a sound wraps or ends; nothing is read back from the device.
 * Every volume change goes through ApplyVolume.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"

REFRACT_REGISTER_COMPONENT(engine::AudioSource)

namespace engine {

AudioSource::AudioSource() : m_Channel(AudioDevice::AcquireChannel()) {}

AudioSource::~AudioSource() { AudioDevice::ReleaseChannel(m_Channel); }

void AudioSource::Register()
{
    // Play also registers, so a source started before Awake still gets its clock ticked.
    if (m_Registered) return;
    m_Registered = true;
    AudioSystem::Ensure(GetScene()).Register(*this);
}

void AudioSource::Awake()
{
    Register();
    if (m_PlayOnAwake && m_Clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Reflect(FieldVisitor& v)
{
    v.Field("Volume", m_Volume);
    v.Field("Mute", m_Mute);
    v.Field("Loop", m_Loop);
    v.Field("Priority", m_Priority);
    v.Field("PlayOnAwake", m_PlayOnAwake);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip)
{
    if (clip == m_Clip) return;
    Stop();
    m_Clip = std::move(clip);
}

void AudioSource::Play()
{
    Register();
    // A paused source still counts as playing, so Play restarts it from 0; only a stopped one
    // keeps the position given by SetTime.
    const float start = m_Playing ? 0.0f : m_Time;
    m_Playing = false;
    m_Paused = false;
    m_Time = 0.0f;
    if (!m_Clip) {
        AudioDevice::Halt(m_Channel);
        return;
    }
    m_Playing = true;
    // SetTime may leave the clock exactly at the clip's end, where nothing is left to play, so
    // that starts over.
    m_Time = start < m_Clip->Length() ? start : 0.0f;
    ApplyVolume();
    AudioDevice::PlayFrom(m_Channel, m_Clip->Chunk(), m_Time, m_Loop);
}

void AudioSource::Stop()
{
    const bool wasActive = m_Playing;
    m_Playing = false;
    m_Paused = false;
    m_Time = 0.0f;
    if (wasActive) AudioDevice::Halt(m_Channel);
}

void AudioSource::Pause()
{
    if (!m_Playing || m_Paused) return;
    m_Paused = true;
    AudioDevice::Pause(m_Channel);
}

void AudioSource::UnPause()
{
    if (!m_Playing || !m_Paused) return;
    m_Paused = false;
    AudioDevice::Resume(m_Channel);
}

void AudioSource::SetTime(float seconds)
{
    const float length = Length();
    // Without a clip the length is 0, so any position becomes 0.
    m_Time = std::clamp(seconds, 0.0f, length);
    if (m_Playing && m_Clip) {
        AudioDevice::PlayFrom(m_Channel, m_Clip->Chunk(), m_Time, m_Loop);
        // PlayFrom starts the channel, so a paused source has to be paused again after the seek.
        if (m_Paused) AudioDevice::Pause(m_Channel);
    }
}

float AudioSource::Length() const { return m_Clip ? m_Clip->Length() : 0.0f; }

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ApplyVolume();
}

void AudioSource::SetLoop(bool loop)
{
    if (loop == m_Loop) return;
    m_Loop = loop;
    // The mixer fixes the loop count when a sound starts; restart at the same position.
    if (m_Playing && m_Clip) {
        AudioDevice::PlayFrom(m_Channel, m_Clip->Chunk(), m_Time, m_Loop);
        if (m_Paused) AudioDevice::Pause(m_Channel);
    }
}

void AudioSource::SetPriority(int priority) { m_Priority = std::clamp(priority, 0, MaxPriority); }

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group)
{
    m_Group = std::move(group);
    ApplyVolume();
}

float AudioSource::OutputVolume() const
{
    if (m_Mute) return 0.0f;
    return m_Volume * (m_Group ? m_Group->EffectiveVolume() : 1.0f);
}

void AudioSource::ApplyVolume()
{
    const float v = OutputVolume();
    // m_AppliedVolume starts at -1, outside the range SetVolume allows, so the first call reaches
    // the device; later ones do so only on a change.
    if (v == m_AppliedVolume) return;
    m_AppliedVolume = v;
    AudioDevice::SetVolume(m_Channel, v);
}

void AudioSource::Advance(float seconds)
{
    ApplyVolume(); // mixer group volumes may have changed
    if (!m_Playing || m_Paused || seconds <= 0.0f) return;
    const float length = Length();
    m_Time += seconds;
    if (m_Time < length) return;
    if (m_Loop && length > 0.0f) {
        // Keeps the overshoot so the loop stays in step: at 1.9 s of a 2 s clip, a 0.3 s frame
        // gives 2.2 and wraps to 0.2. A zero-length clip takes the other branch, as fmod by 0 is
        // not a number.
        m_Time = std::fmod(m_Time, length);
        AudioDevice::Wrapped(m_Channel);
    } else {
        m_Playing = false;
        m_Time = 0.0f;
        AudioDevice::Halt(m_Channel);
    }
}

} // namespace engine
