// The process's audio output: SDL2_mixer when a device opens, otherwise a silent device.
//
// The silent device is chosen when SDL_AUDIODRIVER is "dummy" (tests, CI, `--headless`), when
// asked for explicitly, or when opening the real device fails. It accepts every call and
// outputs nothing; channel state (playing, paused, time) is kept by `AudioSource` on the frame
// clock in both cases, so a headless run behaves exactly like one with sound.
//
// Channels are small integers handed out by `AcquireChannel`. Eight are reserved when the
// device opens; more are allocated if a scene asks for them.
#pragma once

#include <string>

struct Mix_Chunk;

namespace engine {

enum class AudioDeviceMode {
    Auto, // real output unless SDL_AUDIODRIVER=dummy or the device does not open
    Silent, // never touch the sound hardware
};

class AudioDevice {
public:
    static constexpr int ReservedChannels = 8;
    static constexpr int Frequency = 44100;

    AudioDevice() = delete;

    // Reference counted: each Open needs a Close. The first Open decides the mode.
    static void Open(AudioDeviceMode mode = AudioDeviceMode::Auto);
    static void Close();
    static bool IsOpen();
    // True while no real output is open (also before Open).
    static bool IsSilent();
    // Why the device is silent ("SDL_AUDIODRIVER=dummy", the open error, ...); empty otherwise.
    static const std::string& SilentReason();

    static int AcquireChannel();
    static void ReleaseChannel(int channel);

    // Output commands; no-ops on the silent device. `chunk` may be null (nothing plays).
    static void Play(int channel, Mix_Chunk* chunk, bool loop);
    // Starts `chunk` part way in; a looping sound starts over from its beginning when the
    // owner calls `Wrapped` (it keeps the clock).
    static void PlayFrom(int channel, Mix_Chunk* chunk, double offsetSeconds, bool loop);
    static void Wrapped(int channel);
    static void Halt(int channel);
    static void Pause(int channel);
    static void Resume(int channel);
    // 0 to 1.
    static void SetVolume(int channel, float volume);
};

} // namespace engine
