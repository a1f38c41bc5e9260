// A 64-bit FNV-1a hash fed value by value. Every value goes in as its little-endian bytes and a
// float as its bit pattern, so the same values give the same hash on every machine and build.
// Not for security: it tells runs apart, it does not resist forgery.
#pragma once

#include <cstdint>
#include <string_view>
#include "engine/core/Compat.h"

namespace engine {

class Hash64 {
public:
    static constexpr std::uint64_t Basis = 0xcbf29ce484222325ull;
    static constexpr std::uint64_t Prime = 0x100000001b3ull;

    Hash64& Bytes(std::string_view bytes)
    {
        for (const char c : bytes) Byte(static_cast<std::uint8_t>(c));
        return *this;
    }
    Hash64& U64(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Hash64& I64(std::int64_t v) { return U64(static_cast<std::uint64_t>(v)); }
    Hash64& Float(float v) { return U64(BitCast<std::uint32_t>(v)); }
    Hash64& Bool(bool v) { return U64(v ? 1u : 0u); }

    std::uint64_t Value() const { return m_Value; }

    static std::uint64_t Of(std::string_view bytes) { return Hash64().Bytes(bytes).Value(); }

private:
    void Byte(std::uint8_t b)
    {
        m_Value ^= b;
        m_Value *= Prime;
    }

    std::uint64_t m_Value = Basis;
};

} // namespace engine
