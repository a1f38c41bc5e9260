// The process's resident-memory high-water mark, for benchmarks that state what a run costs
// in memory ("peak_mb").
#pragma once

#include <fstream>
#include <string>

namespace bench {

// Resident memory high-water mark of this process, in MB.
inline double PeakMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// Resets the high-water mark to the current resident size (writing 5 to clear_refs).
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace bench
