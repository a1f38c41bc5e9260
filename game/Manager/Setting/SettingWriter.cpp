/*
 * Turns key/value pairs into one byte string in memory, appending each key and then its value
 * through WriteString in the order given, duplicates included.
 */
#include "Manager/Setting/SettingWriter.h"

#include <cstdint>

namespace {
void WriteString(std::string& out, const std::string& text)
{
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        // 300 goes out as 0xAC 0x02: the low seven bits, 44, with the top bit set, then 300 >> 7 =
        // 2.
        out.push_back(static_cast<char>((length & 0x7F) | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<char>(length));
    out += text;
}
} // namespace

std::string SettingWriter::Write(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string out;
    const auto count = static_cast<std::uint32_t>(entries.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((count >> (8 * i)) & 0xFF));
    for (const auto& [key, value] : entries) {
        WriteString(out, key);
        WriteString(out, value);
    }
    return out;
}
