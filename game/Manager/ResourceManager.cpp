/*
 * Supplies the two loaders that Load calls on a cache miss, both reading from the store set on the
 * component or, when none is set, from the shared one.
 */
#include "Manager/ResourceManager.h"

#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"

REFRACT_REGISTER_COMPONENT(ResourceManager)

engine::ResourceStore& ResourceManager::Store() const { return m_Store != nullptr ? *m_Store : engine::ResourceStore::Shared(); }

template <>
std::shared_ptr<const engine::Template> ResourceManager::LoadFromStore<engine::Template>(std::string_view path)
{
    return Store().LoadTemplate(path);
}

template <>
std::shared_ptr<const std::string> ResourceManager::LoadFromStore<std::string>(std::string_view path)
{
    std::optional<std::string> text = Store().LoadText(path);
    // Absent text becomes null and is not cached, while empty text is a resource like any other.
    if (!text) return nullptr;
    return std::make_shared<const std::string>(std::move(*text));
}
