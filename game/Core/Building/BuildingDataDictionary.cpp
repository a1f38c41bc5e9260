/*
 * Keeps two containers in step: a vector with the entries in insertion order and a map from id to
 * position in that vector. Entries are only appended or cleared all together, so a stored position
 * stays right.
 */
#include "Core/Building/BuildingDataDictionary.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Core {

bool BuildingDataDictionary::Add(std::shared_ptr<const BuildingData> entry)
{
    if (entry == nullptr || m_Index.contains(entry->Id)) return false;
    // The size before the push is the position the new entry will take, and the id has to be read
    // before entry is moved from.
    m_Index.emplace(entry->Id, m_Entries.size());
    m_Entries.push_back(std::move(entry));
    return true;
}

const BuildingData& BuildingDataDictionary::operator[](std::int32_t id) const
{
    const BuildingData* entry = Find(id);
    if (entry == nullptr) throw std::out_of_range("Building id " + std::to_string(id) + " is not in the catalogue.");
    return *entry;
}

const BuildingData* BuildingDataDictionary::Find(std::int32_t id) const
{
    auto it = m_Index.find(id);
    return it != m_Index.end() ? m_Entries[it->second].get() : nullptr;
}

std::shared_ptr<const BuildingData> BuildingDataDictionary::Get(std::int32_t id) const
{
    auto it = m_Index.find(id);
    return it != m_Index.end() ? m_Entries[it->second] : nullptr;
}

void BuildingDataDictionary::Clear()
{
    m_Entries.clear();
    m_Index.clear();
}

} // namespace Core
