/*
 * Builds label text from integers and second counts with plain scanning and digit arithmetic, and
 * hands the result to a label.
 */
#include "UI/Form/FormText.h"

#include <cmath>

#include "engine/ui/Text.h"

std::string FormText::Format(std::string_view format, std::int64_t value)
{
    static constexpr std::string_view Placeholder = "{0}";
    const std::string number = std::to_string(value);
    std::string out;
    out.reserve(format.size() + number.size());
    // Inserted digits are not scanned again, so "{0}/{0}" with 7 gives "7/7". Near the end substr
    // returns a shorter piece, which cannot match.
    for (std::size_t i = 0; i < format.size();) {
        if (format.substr(i, Placeholder.size()) == Placeholder) {
            out += number;
            i += Placeholder.size();
        } else {
            out += format[i++];
        }
    }
    return out;
}

std::string FormText::FormatTime(float seconds)
{
    // Tested before the cast below, because converting NaN or infinity to an integer is undefined.
    if (!std::isfinite(seconds) || seconds < 0.0f) return "00:00";
    const auto whole = static_cast<std::int64_t>(std::floor(static_cast<double>(seconds)));
    // The second remainder drops whole hours: 3725 / 60 is 62, and 62 % 60 is 2.
    const int minutes = static_cast<int>((whole / 60) % 60);
    const int secs = static_cast<int>(whole % 60);
    char text[8];
    text[0] = static_cast<char>('0' + minutes / 10);
    text[1] = static_cast<char>('0' + minutes % 10);
    text[2] = ':';
    text[3] = static_cast<char>('0' + secs / 10);
    text[4] = static_cast<char>('0' + secs % 10);
    // The buffer has no terminator, so the length is given.
    return std::string(text, 5);
}

void FormText::SetNumber(engine::Text& label, std::int64_t value) { label.SetText(std::to_string(value)); }

void FormText::SetFormatted(engine::Text& label, std::string_view format, std::int64_t value)
{
    label.SetText(Format(format, value));
}
