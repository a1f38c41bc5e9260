/*
 * Keeps at most one entry per key: Add overwrites a match in place and appends only after a full
 * scan, so TryGet can stop at the first match.
 */
#include "Core/HitRecord.h"

#include "Manager/ReferencePool/ReferencePool.h"

namespace Core {

void HitRecord::Add(std::int32_t key, float value)
{
    for (auto& entry : m_Recrods) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_Recrods.emplace_back(key, value);
}

bool HitRecord::TryGet(std::int32_t key, float& value) const
{
    for (const auto& entry : m_Recrods) {
        if (entry.first == key) {
            value = entry.second;
            return true;
        }
    }
    // A miss leaves `value` as the caller set it.
    return false;
}

std::unique_ptr<HitRecord> HitRecord::Create() { return ReferencePool::Acquire<HitRecord>(); }

} // namespace Core
