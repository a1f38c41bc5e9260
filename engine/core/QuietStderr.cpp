/*
 * Swaps the process's stderr descriptor for /dev/null on construction and puts it back on
 * destruction, so output that bypasses this program's own FILE is silenced too.
 */
#include "engine/core/QuietStderr.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

QuietStderr::QuietStderr()
{
    // Text already buffered belongs to the real stderr, so it must leave before the swap.
    std::fflush(stderr);
    m_Saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (m_Saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
}

QuietStderr::~QuietStderr()
{
    if (m_Saved < 0) return;
    std::fflush(stderr);
    dup2(m_Saved, STDERR_FILENO);
    close(m_Saved);
}

} // namespace engine
