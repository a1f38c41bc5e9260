// Reads the settings file's bytes: an int32 entry count (little-endian) and that many
// key/value pairs, each string a length prefix (unsigned, 7 bits per byte, least significant
// group first, at most 5 bytes) followed by that many bytes of UTF-8. Bytes after the last
// entry are ignored.
//
// The bytes come from outside and are not trusted: entries are handed over one by one as they
// are read, and the first malformed part (a count the file cannot hold, a length prefix longer
// than 5 bytes or with a fifth byte above 0x0F, a length beyond the end of the bytes, text that
// is not UTF-8, a negative count) throws `std::runtime_error` describing it; the entries before
// it have been handed over already. No allocation is larger than the input.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class SettingReader {
public:
    using EntryHandler = std::function<void(std::string key, std::string value)>;

    static void Read(std::span<const std::uint8_t> bytes, const EntryHandler& onEntry);
};
