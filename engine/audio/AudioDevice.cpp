/*
 * Opens the SDL mixer for the whole process and hands out numbered channels on it. Opens are
 * counted: the first decides between real and silent, and the last Close shuts the mixer down.
 * Channel numbers are given out in either mode, but playback calls do nothing unless the device is
 * real. SDL_mixer cannot start a chunk at a sample offset, so PlayFrom plays a view of the chunk's
 * tail, and Wrapped must be called when that tail ends to carry on a loop with the whole chunk.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/QuietStderr.h"

namespace engine {

namespace {

struct ChannelState {
    bool used = false;
    Mix_Chunk* offsetChunk = nullptr; // a view into `source`'s samples, owning none of them
    Mix_Chunk* source = nullptr;
    bool loop = false;
};

// The slots in `channels` outlive Close, so a channel held across a reopen keeps its number.
// `mixChannels` is how many the mixer really has, 0 when silent.
struct DeviceState {
    int openCount = 0;
    bool real = false;
    std::string silentReason = "not open";
    std::vector<ChannelState> channels;
    int mixChannels = 0;
};

DeviceState& State()
{
    static DeviceState state;
    return state;
}

bool DummyDriverRequested()
{
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && std::strcmp(driver, "dummy") == 0;
}

bool OpenReal(std::string& reason)
{
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(AudioDevice::Frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        reason = Mix_GetError();
        // Balances the successful init above. The reason is copied first, before another SDL call
        // can change the error text.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Does no range check; callers test the number with Valid or bound it themselves.
ChannelState& Channel(int channel) { return State().channels[static_cast<std::size_t>(channel)]; }

// Halts the channel first: the mixer must be done with a view before it is freed.
void DropOffsetChunk(int channel)
{
    ChannelState& c = Channel(channel);
    if (c.offsetChunk == nullptr) return;
    Mix_HaltChannel(channel);
    Mix_FreeChunk(c.offsetChunk);
    c.offsetChunk = nullptr;
    c.source = nullptr;
}

bool Valid(int channel)
{
    const DeviceState& s = State();
    return s.real && channel >= 0 && channel < s.mixChannels;
}

} // namespace

void AudioDevice::Open(AudioDeviceMode mode)
{
    DeviceState& s = State();
    // Only the first open looks at the mode; nested ones share whatever device it got.
    if (s.openCount++ > 0) return;
    s.real = false;
    if (mode == AudioDeviceMode::Silent) {
        s.silentReason = "silent device requested";
    } else if (DummyDriverRequested()) {
        s.silentReason = "SDL_AUDIODRIVER=dummy";
    } else if (std::string reason; OpenReal(reason)) {
        s.real = true;
        s.silentReason.clear();
        // Slots may have been acquired before the device became real, so the mixer is asked for at
        // least that many channels.
        s.mixChannels = Mix_AllocateChannels(std::max<int>(ReservedChannels, static_cast<int>(s.channels.size())));
    } else {
        s.silentReason = reason;
        Log::Warning("No audio device (" + reason + "); sound is silent.");
    }
}

void AudioDevice::Close()
{
    DeviceState& s = State();
    // A Close without a matching Open is ignored, and the count never goes below zero.
    if (s.openCount == 0 || --s.openCount > 0) return;
    if (s.real) {
        // Views go before the mixer closes, because dropping one halts its channel.
        for (int i = 0; i < static_cast<int>(s.channels.size()) && i < s.mixChannels; ++i) DropOffsetChunk(i);
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.real = false;
    s.mixChannels = 0;
    s.silentReason = "not open";
}

bool AudioDevice::IsOpen() { return State().openCount > 0; }
bool AudioDevice::IsSilent() { return !State().real; }
const std::string& AudioDevice::SilentReason() { return State().silentReason; }

int AudioDevice::AcquireChannel()
{
    DeviceState& s = State();
    // Takes the lowest free slot. The list never shrinks, so numbers already handed out stay
    // valid.
    auto it = std::find_if(s.channels.begin(), s.channels.end(), [](const ChannelState& c) { return !c.used; });
    int channel = 0;
    if (it != s.channels.end()) {
        it->used = true;
        channel = static_cast<int>(it - s.channels.begin());
    } else {
        channel = static_cast<int>(s.channels.size());
        s.channels.push_back(ChannelState{true});
    }
    // Grows by doubling to keep reallocations few: with 32 mixer channels, acquiring channel 32
    // asks for max(33, 64) = 64.
    if (s.real && channel >= s.mixChannels) s.mixChannels = Mix_AllocateChannels(std::max(channel + 1, s.mixChannels * 2));
    return channel;
}

void AudioDevice::ReleaseChannel(int channel)
{
    DeviceState& s = State();
    if (channel < 0 || channel >= static_cast<int>(s.channels.size())) return;
    // Halted before the slot is freed, so its next holder does not inherit a playing sound.
    Halt(channel);
    s.channels[static_cast<std::size_t>(channel)].used = false;
}

void AudioDevice::Play(int channel, Mix_Chunk* chunk, bool loop)
{
    if (!Valid(channel)) return;
    DropOffsetChunk(channel);
    if (chunk == nullptr) {
        Mix_HaltChannel(channel);
        return;
    }
    // The mixer's loop count is the number of repeats: -1 repeats without end, 0 plays once.
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void AudioDevice::PlayFrom(int channel, Mix_Chunk* chunk, double offsetSeconds, bool loop)
{
    if (!Valid(channel)) return;
    if (chunk == nullptr || offsetSeconds <= 0.0) {
        Play(channel, chunk, loop);
        return;
    }
    DropOffsetChunk(channel);
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // A frame is one sample for each channel: 2 channels of 16 bits make 4 bytes.
    const Uint32 frameBytes = static_cast<Uint32>(channels * (SDL_AUDIO_BITSIZE(format) / 8));
    if (frameBytes == 0) return;
    // Cut to whole frames before multiplying, so the view never starts inside a frame and swaps
    // left and right. At 44,100 Hz and 4 bytes, 0.5 s is 22,050 frames, or byte 88,200.
    const Uint32 offset = static_cast<Uint32>(offsetSeconds * frequency) * frameBytes;
    // A start at or past the end plays nothing, even for a looping sound.
    if (offset >= chunk->alen) {
        Mix_HaltChannel(channel);
        return;
    }
    ChannelState& c = Channel(channel);
    // No samples are copied, so `chunk` must stay alive until the view is dropped.
    c.offsetChunk = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
    c.source = chunk;
    c.loop = loop;
    // The tail plays once even when looping; repeating it would skip the start of the sound each
    // time round.
    if (c.offsetChunk != nullptr) Mix_PlayChannel(channel, c.offsetChunk, 0);
}

// Does nothing for a channel started by a plain Play, which the mixer loops itself. Dropping the
// view halts the channel, so a call before the tail has ended cuts it short.
void AudioDevice::Wrapped(int channel)
{
    if (!Valid(channel)) return;
    ChannelState& c = Channel(channel);
    if (c.offsetChunk == nullptr) return;
    // Copied out because DropOffsetChunk clears the slot's source.
    Mix_Chunk* source = c.source;
    const bool loop = c.loop;
    DropOffsetChunk(channel);
    if (loop) Mix_PlayChannel(channel, source, -1);
}

void AudioDevice::Halt(int channel)
{
    if (!Valid(channel)) return;
    DropOffsetChunk(channel);
    // Still needed after the drop, which returns early, without halting, when the channel has no
    // view.
    Mix_HaltChannel(channel);
}

void AudioDevice::Pause(int channel)
{
    if (Valid(channel)) Mix_Pause(channel);
}

void AudioDevice::Resume(int channel)
{
    if (Valid(channel)) Mix_Resume(channel);
}

void AudioDevice::SetVolume(int channel, float volume)
{
    if (!Valid(channel)) return;
    const float v = std::clamp(volume, 0.0f, 1.0f);
    // Maps 0..1 onto the mixer's 0..128, rounding to the nearest step: 0.5 gives 64.
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

} // namespace engine
