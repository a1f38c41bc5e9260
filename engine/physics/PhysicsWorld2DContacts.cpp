// Turning the found pairs into the step's contact list. Completes each new pair from the Cold
// records (instance ids, generations, colliders; pairs within one object dropped; claims
// counted in Cold::contacts), sorts them by key, and merges them with last step's m_Contacts:
// continuing overlaps keep their announcement, ended ones that were announced go to m_Exits,
// and the new list becomes m_Contacts.
#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/physics/PhysicsWorld2DInternal.h"

namespace engine {

void PhysicsWorld2D::CompleteNewContacts()
{
    constexpr std::size_t Ahead = 8;
    const std::size_t n = m_NewContacts.size();
    std::size_t kept = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (k + Ahead < n) {
            physics_detail::PrefetchRecord(&m_Cold[m_NewContacts[k + Ahead].a]);
            physics_detail::PrefetchRecord(&m_Cold[m_NewContacts[k + Ahead].b]);
        }
        const std::uint32_t p = m_NewContacts[k].a;
        const std::uint32_t q = m_NewContacts[k].b;
        Cold& cp = m_Cold[p];
        Cold& cq = m_Cold[q];
        if (cp.object == cq.object) continue;
        const bool pFirst = static_cast<std::uint32_t>(cp.id) < static_cast<std::uint32_t>(cq.id);
        Cold& ca = pFirst ? cp : cq;
        Cold& cb = pFirst ? cq : cp;
        ++ca.contacts;
        ++cb.contacts;
        Contact& c = m_NewContacts[kept++];
        c.key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(ca.id)) << 32 | static_cast<std::uint32_t>(cb.id);
        c.a = pFirst ? p : q;
        c.b = pFirst ? q : p;
        c.genA = ca.generation;
        c.genB = cb.generation;
        c.colliderA = ca.collider;
        c.colliderB = cb.collider;
        c.flags = 0;
    }
    m_NewContacts.resize(kept);
}

void PhysicsWorld2D::SortNewContacts()
{
    // A radix sort of packed (key, index) words over only the bits the keys use, then one
    // gather: a few linear passes where a comparison sort moves the records n log n times.
    const std::size_t n = m_NewContacts.size();
    const auto byKey = [](const Contact& x, const Contact& y) { return x.key < y.key; };
    if (n < 256) {
        std::sort(m_NewContacts.begin(), m_NewContacts.end(), byKey);
        return;
    }
    std::uint32_t minA = ~0u, maxA = 0, minB = ~0u, maxB = 0;
    for (const Contact& c : m_NewContacts) {
        const auto a = static_cast<std::uint32_t>(c.key >> 32);
        const auto b = static_cast<std::uint32_t>(c.key);
        minA = std::min(minA, a);
        maxA = std::max(maxA, a);
        minB = std::min(minB, b);
        maxB = std::max(maxB, b);
    }
    const int bitsA = std::bit_width(maxA - minA);
    const int bitsB = std::bit_width(maxB - minB);
    const int indexBits = std::bit_width(n - 1);
    if (bitsA + bitsB + indexBits > 64) {
        std::sort(m_NewContacts.begin(), m_NewContacts.end(), byKey);
        return;
    }
    const auto grow = [n](auto& v) {
        if (v.capacity() < n) v.reserve(n + n / 2);
        v.resize(n);
    };
    grow(m_SortWords);
    grow(m_SortSpare);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t key = m_NewContacts[i].key;
        const std::uint64_t a = static_cast<std::uint32_t>(key >> 32) - minA;
        const std::uint64_t b = static_cast<std::uint32_t>(key) - minB;
        m_SortWords[i] = ((a << bitsB | b) << indexBits) | i;
    }
    constexpr int DigitBits = 11;
    constexpr std::uint64_t DigitMask = (1u << DigitBits) - 1;
    std::array<std::uint32_t, 1u << DigitBits> count;
    for (int shift = indexBits; shift < indexBits + bitsA + bitsB; shift += DigitBits) {
        count.fill(0u);
        for (const std::uint64_t w : m_SortWords) ++count[(w >> shift) & DigitMask];
        if (count[(m_SortWords[0] >> shift) & DigitMask] == n) continue; // one digit for all
        std::uint32_t sum = 0;
        for (std::uint32_t& c : count) {
            const std::uint32_t here = c;
            c = sum;
            sum += here;
        }
        for (const std::uint64_t w : m_SortWords) m_SortSpare[count[(w >> shift) & DigitMask]++] = w;
        m_SortWords.swap(m_SortSpare);
    }
    // The gathered list takes the place of the scratch one; all three buffers keep one size.
    if (m_SortedContacts.capacity() < m_NewContacts.capacity()) m_SortedContacts.reserve(m_NewContacts.capacity());
    m_SortedContacts.resize(n);
    const std::uint64_t indexMask = (std::uint64_t{1} << indexBits) - 1;
    for (std::size_t i = 0; i < n; ++i) m_SortedContacts[i] = m_NewContacts[m_SortWords[i] & indexMask];
    m_NewContacts.swap(m_SortedContacts);
}

void PhysicsWorld2D::Merge()
{
    m_Exits.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    const std::size_t oldCount = m_Contacts.size();
    const std::size_t newCount = m_NewContacts.size();
    while (i < oldCount) {
        Contact& o = m_Contacts[i];
        while (j < newCount && m_NewContacts[j].key < o.key) ++j;
        ++i;
        if ((o.flags & Ended) != 0) continue;
        if (j < newCount && m_NewContacts[j].key == o.key && m_NewContacts[j].genA == o.genA && m_NewContacts[j].genB == o.genB) {
            m_NewContacts[j].flags = static_cast<std::uint8_t>(m_NewContacts[j].flags | (o.flags & Announced));
        } else if ((o.flags & Announced) != 0) {
            m_Exits.push_back(o); // keeps its claim on both proxies until delivered
            continue;
        }
        Release(o.a, o.genA);
        Release(o.b, o.genB);
    }
    m_Contacts.swap(m_NewContacts);
    // The two lists trade places every step: keep them equally roomy so neither grows alone.
    if (m_NewContacts.capacity() < m_Contacts.capacity()) m_NewContacts.reserve(m_Contacts.capacity());
    if (m_Exits.capacity() < m_Contacts.capacity() / 4) m_Exits.reserve(m_Contacts.capacity() / 4);
    m_IndexStale = true;
}

} // namespace engine
