// The one place where standard libraries differ. The desktop builds against a current libstdc++;
// the browser build against an older libc++ that keeps coroutines under std::experimental and
// lacks std::bit_cast and floating-point charconv. Code elsewhere names only what this header
// gives, so it reads the same on every platform.
//
// Promises: FromChars and ToChars behave exactly as the standard's <charconv> overloads without a
// format argument (the shortest text that reads back to the same value, in the standard's choice
// of fixed or scientific form; the same accepted grammar and error codes), whichever library is
// underneath, so stored files and reports are byte-identical across platforms. The portable
// versions are always built, so the desktop tests can hold them against the standard's own.
#pragma once

#include <charconv>
#include <cstring>
#include <type_traits>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
#define REFRACT_COROUTINE_NS std
#else
#include <experimental/coroutine>
#define REFRACT_COROUTINE_NS std::experimental
#endif

namespace engine {

namespace coro {
using REFRACT_COROUTINE_NS::coroutine_handle;
using REFRACT_COROUTINE_NS::suspend_always;
using REFRACT_COROUTINE_NS::suspend_never;
} // namespace coro

// The bits of a value as another type of the same size (a compiler builtin both toolchains have).
template <class To, class From>
constexpr To BitCast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

namespace portable {
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::to_chars_result ToChars(char* first, char* last, float value);
} // namespace portable

#if defined(__cpp_lib_to_chars)
inline std::from_chars_result FromChars(const char* first, const char* last, float& value)
{
    return std::from_chars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value)
{
    return std::from_chars(first, last, value);
}
inline std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
#else
using portable::FromChars;
using portable::ToChars;
#endif

} // namespace engine
