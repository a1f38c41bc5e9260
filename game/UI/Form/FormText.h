// Texts the forms show: decimal numbers, "{0}" formats and times of day as "mm:ss". Setting a
// label to the text it already shows costs nothing (the label keeps its picture), and the
// texts here fit the short-string buffer, so the per-frame labels allocate nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Text;
}

class FormText {
public:
    FormText() = delete;

    // `format` with every "{0}" replaced by the decimal value.
    static std::string Format(std::string_view format, std::int64_t value);
    // Seconds as minutes within the hour and seconds, two digits each, the fraction dropped:
    // 3725 -> "02:05", 59.4 -> "00:59". Negative or non-finite times show "00:00".
    static std::string FormatTime(float seconds);

    static void SetNumber(engine::Text& label, std::int64_t value);
    static void SetFormatted(engine::Text& label, std::string_view format, std::int64_t value);
};
