// A read hint for walks over objects scattered on the heap (behaviours, proxies' objects): ask
// for a record a few iterations before it is read.
#pragma once

namespace engine {

// GCC 12 discards __builtin_prefetch of addresses it has loaded from memory as dead code, so
// on x86 the instruction is written out.
inline void Prefetch(const void* address)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (address == nullptr) return;
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

} // namespace engine
