/*
 * Keeps mixer groups in one flat list in creation order, with the tree held in each group's parent
 * pointer and full path. AddGroup links a new group to a parent already listed, so ancestors must
 * be added first. Volume changes are not pushed down: EffectiveVolume walks up the parents anew on
 * each call.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : m_Name(std::move(name)), m_Parent(std::move(parent))
{
    // Built once from the parent's finished path, so later lookups only compare whole strings.
    m_Path = m_Parent ? m_Parent->Path() + "/" + m_Name : m_Name;
}

void AudioMixerGroup::SetVolume(float volume) { m_Volume = std::clamp(volume, 0.0f, 1.0f); }

float AudioMixerGroup::EffectiveVolume() const
{
    float v = m_Volume;
    for (const AudioMixerGroup* g = m_Parent.get(); g != nullptr; g = g->m_Parent.get()) v *= g->m_Volume;
    return v;
}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault()
{
    auto mixer = std::make_shared<AudioMixer>();
    mixer->AddGroup("Master");
    mixer->AddGroup("Master/Sound");
    mixer->AddGroup("Master/Music");
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string_view path)
{
    if (path.empty()) return nullptr;
    for (const auto& g : m_Groups)
        if (g->Path() == path) return g;
    // Only the last slash splits: "Master/Sound/Steps" needs the group "Master/Sound" and is named
    // "Steps".
    const std::size_t slash = path.rfind('/');
    std::shared_ptr<AudioMixerGroup> parent;
    if (slash != std::string_view::npos) {
        const std::string_view parentPath = path.substr(0, slash);
        for (const auto& g : m_Groups)
            if (g->Path() == parentPath) parent = g;
        if (!parent) return nullptr;
    }
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    // A path ending in a slash, such as "Master/", finds its parent but leaves no name.
    if (name.empty()) return nullptr;
    m_Groups.push_back(std::make_shared<AudioMixerGroup>(name, parent));
    return m_Groups.back();
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const
{
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    if (subPath.empty()) return found;
    for (const auto& g : m_Groups) {
        const std::string& p = g->Path();
        // The slash test keeps "Master/Sound" from matching "Master/Soundtrack".
        if (p == subPath || (p.size() > subPath.size() && p.compare(0, subPath.size(), subPath) == 0 && p[subPath.size()] == '/'))
            found.push_back(g);
    }
    // The exact match first, so callers taking the first get the group they named.
    std::stable_partition(found.begin(), found.end(), [&](const auto& g) { return g->Path() == subPath; });
    return found;
}

} // namespace engine
