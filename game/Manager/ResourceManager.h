// A cache of resources loaded from the resource store, by path. `Load<T>` returns the cached
// entry of that path or loads one and keeps it; a miss (nothing at the path) is not kept, so a
// later load tries again. Asking for a path cached under another type throws std::bad_cast.
// Loadable types: engine::Template (templates) and std::string (text resources).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace engine {
class ResourceStore;
}

class ResourceManager : public engine::Behaviour {
    REFRACT_COMPONENT("ResourceManager")

public:
    template <class T>
    std::shared_ptr<const T> Load(std::string_view path)
    {
        const std::string key(path);
        if (auto found = m_Objects.find(key); found != m_Objects.end()) {
            if (found->second.Type != std::type_index(typeid(T))) throw std::bad_cast();
            return std::static_pointer_cast<const T>(found->second.Resource);
        }
        std::shared_ptr<const T> loaded = LoadFromStore<T>(path);
        if (loaded) m_Objects.emplace(key, Entry{std::type_index(typeid(T)), loaded});
        return loaded;
    }

    // The store to load from; the shared store unless set.
    void SetStore(engine::ResourceStore* store) { m_Store = store; }

private:
    struct Entry {
        std::type_index Type;
        std::shared_ptr<const void> Resource;
    };

    template <class T>
    std::shared_ptr<const T> LoadFromStore(std::string_view path);
    engine::ResourceStore& Store() const;

    engine::ResourceStore* m_Store = nullptr; // not owned
    std::unordered_map<std::string, Entry> m_Objects;
};

namespace engine {
class Template;
}
template <>
std::shared_ptr<const engine::Template> ResourceManager::LoadFromStore<engine::Template>(std::string_view path);
template <>
std::shared_ptr<const std::string> ResourceManager::LoadFromStore<std::string>(std::string_view path);
