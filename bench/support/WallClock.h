// Wall-clock time summed over the timed parts of a benchmark, for counters that hold a time
// in the unit their name says ("ns_per_event" holds nanoseconds). Google Benchmark's rate
// counters hold seconds and divide by CPU time, so they serve neither.
#pragma once

#include <chrono>

namespace bench {

class WallClock {
public:
    template <class Work>
    void Time(Work&& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        m_Elapsed += std::chrono::steady_clock::now() - start;
    }
    double Nanoseconds() const { return std::chrono::duration<double, std::nano>(m_Elapsed).count(); }
    // Nanoseconds per item, over `items` items timed in all.
    double NanosecondsPer(double items) const { return items > 0.0 ? Nanoseconds() / items : 0.0; }

private:
    std::chrono::steady_clock::duration m_Elapsed{};
};

} // namespace bench
