// Bullet serial ids, kept sorted in an array that keeps its capacity, so a warm set never
// allocates. The trigger areas exclude bullets with it.
#pragma once

#include <cstdint>
#include <vector>

namespace Core {

class BulletIdSet {
public:
    bool Contains(std::int32_t id) const;
    void Add(std::int32_t id);
    bool Remove(std::int32_t id);
    std::size_t Count() const { return m_Ids.size(); }

private:
    static constexpr std::size_t InitialCapacity = 32;
    std::vector<std::int32_t> m_Ids;
};

} // namespace Core
