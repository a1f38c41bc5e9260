// The scene's audio: opens the device (real or silent, see AudioDevice), owns the scene's
// mixer with the groups "Master", "Master/Sound" and "Master/Music", and at the start of every
// frame moves the clocks of all audio sources on by the unscaled frame delta (sound does not
// slow down with the game's time scale; pausing a sound is explicit).
//
// Sources register themselves when they wake; a scene without an AudioSystem gets one, on the
// device's default mode, from the first source (`Ensure`).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class AudioMixer;
class AudioSource;

class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(AudioDeviceMode mode = AudioDeviceMode::Auto);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Ensure(Scene& scene);

    const std::shared_ptr<AudioMixer>& Mixer() const { return m_Mixer; }
    bool IsSilent() const { return AudioDevice::IsSilent(); }

    void Register(AudioSource& source);
    // Advances every live source; BeginFrame calls it with the frame's unscaled delta.
    void Advance(float seconds);

    void BeginFrame(Scene& scene) override;

private:
    std::shared_ptr<AudioMixer> m_Mixer;
    std::vector<Handle<AudioSource>> m_Sources;
};

} // namespace engine
