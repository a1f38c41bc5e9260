/*
 * Loads sound files in one of two ways, chosen by whether the audio device is silent when the load
 * happens. With a real device SDL_mixer decodes and converts the file, and the clip owns the
 * resulting chunk until its destructor frees it. On the silent device a WAV file is decoded only
 * to work out its length, and the clip carries no chunk.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

float ChunkLength(const Mix_Chunk& chunk)
{
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return 0.0f;
    // The chunk is already in the device's format, so the device's figures apply: at 44,100 Hz,
    // stereo, 16 bits, a second is 176,400 bytes and a chunk of 88,200 lasts 0.5 s.
    const double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return bytesPerSecond > 0.0 ? static_cast<float>(chunk.alen / bytesPerSecond) : 0.0f;
}

bool IsWav(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    // Lowers ASCII letters only, independent of the locale, so ".WAV" matches too.
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".wav";
}

} // namespace

AudioClip::AudioClip(std::string name, float length, Mix_Chunk* chunk) : m_Name(std::move(name)), m_Length(length), m_Chunk(chunk)
{}

AudioClip::~AudioClip()
{
    if (m_Chunk != nullptr) Mix_FreeChunk(m_Chunk);
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, float lengthSeconds)
{
    // The constructor is private, out of make_shared's reach. A negative or NaN length fails the
    // comparison and becomes 0.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), lengthSeconds > 0.0f ? lengthSeconds : 0.0f, nullptr));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string name)
{
    const std::string path = file.string();
    if (!AudioDevice::IsSilent()) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (chunk == nullptr) {
            Log::Error("Audio clip '" + name + "' could not be loaded from '" + path + "': " + Mix_GetError());
            return nullptr;
        }
        const float length = ChunkLength(*chunk);
        return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), length, chunk));
    }
    if (!IsWav(file)) return CreateSilent(std::move(name), 0.0f);
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr) {
        Log::Error("Audio clip '" + name + "' could not be loaded from '" + path + "': " + SDL_GetError());
        return nullptr;
    }
    SDL_FreeWAV(buffer);
    // Uses the file's own format, since nothing was converted to a device's.
    const double bytesPerSecond = static_cast<double>(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    return CreateSilent(std::move(name), bytesPerSecond > 0.0 ? static_cast<float>(length / bytesPerSecond) : 0.0f);
}

} // namespace engine
