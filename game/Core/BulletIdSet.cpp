#include "Core/BulletIdSet.h"

#include <algorithm>

namespace Core {

bool BulletIdSet::Contains(std::int32_t id) const { return std::binary_search(m_Ids.begin(), m_Ids.end(), id); }

void BulletIdSet::Add(std::int32_t id)
{
    auto at = std::lower_bound(m_Ids.begin(), m_Ids.end(), id);
    if (at != m_Ids.end() && *at == id) return;
    // An area holds a handful of bullets at once: room for a crowd from the first id on, so
    // areas do not step through 1, 2, 4, 8... allocations while a level warms up.
    if (m_Ids.size() == m_Ids.capacity()) {
        const auto offset = at - m_Ids.begin();
        m_Ids.reserve(std::max<std::size_t>(InitialCapacity, 2 * m_Ids.capacity()));
        at = m_Ids.begin() + offset;
    }
    m_Ids.insert(at, id);
}

bool BulletIdSet::Remove(std::int32_t id)
{
    auto at = std::lower_bound(m_Ids.begin(), m_Ids.end(), id);
    if (at == m_Ids.end() || *at != id) return false;
    m_Ids.erase(at);
    return true;
}

} // namespace Core
