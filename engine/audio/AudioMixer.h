// A mixer: a tree of named groups, each with a volume, addressed by path ("Master/Sound").
// A channel routed to a group plays at its own volume times the volumes of the group and of
// every ancestor, so turning "Master/Music" down quietens all music at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

    const std::string& Name() const { return m_Name; }
    // "Master/Sound"
    const std::string& Path() const { return m_Path; }
    const std::shared_ptr<AudioMixerGroup>& Parent() const { return m_Parent; }

    // 0 to 1; values outside are clamped.
    float Volume() const { return m_Volume; }
    void SetVolume(float volume);
    // Own volume times every ancestor's.
    float EffectiveVolume() const;

private:
    std::string m_Name;
    std::string m_Path;
    std::shared_ptr<AudioMixerGroup> m_Parent;
    float m_Volume = 1.0f;
};

class AudioMixer {
public:
    // "Master" with the children "Master/Sound" and "Master/Music".
    static std::shared_ptr<AudioMixer> CreateDefault();

    // Adds the group at a path whose parent exists (or a root); returns the existing group if
    // the path is taken, none if the parent is missing.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string_view path);
    // Groups whose path is `subPath` or lies below it, in creation order: "Master/Sound" finds
    // that group, "Master" finds them all.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return m_Groups; }

private:
    std::vector<std::shared_ptr<AudioMixerGroup>> m_Groups;
};

} // namespace engine
