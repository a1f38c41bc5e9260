// Bullet serial ids, kept sorted in an array that keeps its capacity. Room for a crowd is
// taken when the set is made (with its building, never in a fixed step), so an area allocates
// nothing when it meets its first bullets, nor later unless more than that crowd sits in it at
// once. The trigger areas exclude bullets with it.
#pragma once

#include <cstdint>
#include <vector>

namespace Core {

class BulletIdSet {
public:
    // An area of a tile or two holds this many bullets only when the live-bullet budget's
    // worth are packed into some sixty tiles, far denser than play makes them.
    static constexpr std::size_t InitialCapacity = 256;

    BulletIdSet() { m_Ids.reserve(InitialCapacity); }

    bool Contains(std::int32_t id) const;
    void Add(std::int32_t id);
    bool Remove(std::int32_t id);
    std::size_t Count() const { return m_Ids.size(); }

private:
    std::vector<std::int32_t> m_Ids;
};

} // namespace Core
