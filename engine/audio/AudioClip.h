// A sound loaded from a file: its name (the store path it was loaded by), its length and, when
// a real device is open, the samples converted to the device's format.
//
// On the silent device no samples are kept; WAV files are still read for their length, so a
// silent channel plays for as long as the real one would. Other formats report length 0 there.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    // Null, with an error logged, when the file cannot be read as audio.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string name);
    // A clip of the given length without samples (tests, placeholders).
    static std::shared_ptr<AudioClip> CreateSilent(std::string name, float lengthSeconds);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_Name; }
    float Length() const { return m_Length; }
    // Null on the silent device.
    Mix_Chunk* Chunk() const { return m_Chunk; }

private:
    AudioClip(std::string name, float length, Mix_Chunk* chunk);

    std::string m_Name;
    float m_Length = 0.0f;
    Mix_Chunk* m_Chunk = nullptr; // owned; freed with Mix_FreeChunk
};

} // namespace engine
