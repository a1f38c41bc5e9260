/*
 * Keeps ids sorted and free of duplicates, so that each lookup is a binary search.
 */
#include "Core/BulletIdSet.h"

#include <algorithm>

namespace Core {

bool BulletIdSet::Contains(std::int32_t id) const { return std::binary_search(m_Ids.begin(), m_Ids.end(), id); }

void BulletIdSet::Add(std::int32_t id)
{
    auto at = std::lower_bound(m_Ids.begin(), m_Ids.end(), id);
    if (at != m_Ids.end() && *at == id) return;
    m_Ids.insert(at, id);
}

bool BulletIdSet::Remove(std::int32_t id)
{
    auto at = std::lower_bound(m_Ids.begin(), m_Ids.end(), id);
    // The lower bound may be a larger id: removing 5 from {3, 7} finds 7, which must stay.
    if (at == m_Ids.end() || *at != id) return false;
    m_Ids.erase(at);
    return true;
}

} // namespace Core
