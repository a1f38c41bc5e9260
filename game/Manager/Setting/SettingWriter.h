// Writes settings in the format `SettingReader` reads: an int32 count (little-endian), then
// each key and value as a 7-bit variable-length byte count and its UTF-8 bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

class SettingWriter {
public:
    static std::string Write(const std::vector<std::pair<std::string, std::string>>& entries);
};
