// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above U+10FFFF, no sequence
// cut short. For text read from outside (settings, scripts) before it is used as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static bool IsValid(std::string_view text)
    {
        std::size_t i = 0;
        while (i < text.size()) {
            const auto lead = static_cast<std::uint8_t>(text[i]);
            if (lead < 0x80) {
                ++i;
                continue;
            }
            int extra = 0;
            std::uint8_t low = 0x80, high = 0xBF; // range of the second byte
            if (lead >= 0xC2 && lead <= 0xDF) {
                extra = 1;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                extra = 2;
                if (lead == 0xE0) low = 0xA0;
                if (lead == 0xED) high = 0x9F;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                extra = 3;
                if (lead == 0xF0) low = 0x90;
                if (lead == 0xF4) high = 0x8F;
            } else {
                return false;
            }
            if (text.size() - i <= static_cast<std::size_t>(extra)) return false;
            for (int k = 1; k <= extra; ++k) {
                const auto byte = static_cast<std::uint8_t>(text[i + k]);
                const std::uint8_t lo = k == 1 ? low : 0x80;
                const std::uint8_t hi = k == 1 ? high : 0xBF;
                if (byte < lo || byte > hi) return false;
            }
            i += 1 + extra;
        }
        return true;
    }
};

} // namespace engine
