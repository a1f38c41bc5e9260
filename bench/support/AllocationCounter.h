// Counts calls of the global allocation functions, so a benchmark can show that a hot path
// allocates nothing once warm. Linked into every benchmark executable.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

// Counts allocations made while it lives.
class AllocationScope {
public:
    AllocationScope() : m_Start(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - m_Start; }

private:
    std::uint64_t m_Start;
};

} // namespace bench
