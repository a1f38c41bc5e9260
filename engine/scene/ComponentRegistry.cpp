/*
 * Keeps one process-wide table from class name to factory, filled by Register and read by the
 * other functions.
 */
#include "engine/scene/ComponentRegistry.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table()
{
    // Built on first use, so registrations that run during static initialisation in other source
    // files find it ready, whatever their order.
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> s_Table;
    return s_Table;
}
} // namespace

bool ComponentRegistry::Register(std::string_view className, Factory factory)
{
    // A second registration under the same name changes nothing: emplace keeps the first factory.
    auto [it, inserted] = Table().emplace(std::string(className), factory);
    if (!inserted) Log::Error("Component class registered twice: " + std::string(className));
    return inserted;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view className)
{
    auto& table = Table();
    auto it = table.find(className);
    if (it == table.end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::Has(std::string_view className) { return Table().find(className) != Table().end(); }

std::vector<std::string> ComponentRegistry::Names()
{
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, factory] : Table()) names.push_back(name);
    return names;
}

} // namespace engine
