// The building catalogue table: entries by id, enumerated in the order they were added.
//
// Entries are shared and never move, so a placed building may keep a pointer to its entry for
// as long as the table is not cleared.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Core/Building/BuildingData.h"

namespace Core {

class BuildingDataDictionary {
public:
    using Entries = std::vector<std::shared_ptr<const BuildingData>>;

    // False, and nothing added, when the id is already present.
    bool Add(std::shared_ptr<const BuildingData> entry);
    // Throws std::out_of_range for an id the table does not hold.
    const BuildingData& operator[](std::int32_t id) const;
    const BuildingData* Find(std::int32_t id) const;
    std::shared_ptr<const BuildingData> Get(std::int32_t id) const;
    bool Contains(std::int32_t id) const { return m_Index.contains(id); }
    std::size_t Count() const { return m_Entries.size(); }
    void Clear();

    Entries::const_iterator begin() const { return m_Entries.begin(); }
    Entries::const_iterator end() const { return m_Entries.end(); }

private:
    Entries m_Entries;
    std::unordered_map<std::int32_t, std::size_t> m_Index;
};

} // namespace Core
