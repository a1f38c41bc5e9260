// Feeds arbitrary bytes to the settings reader. Whatever the bytes, reading must end in
// entries or a described failure, never a crash, a hang or an oversized allocation; and the
// entries read, written out again, must read back unchanged and without failure.
#include "Manager/Setting/SettingReader.h"
#include "Manager/Setting/SettingWriter.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {
using Entries = std::vector<std::pair<std::string, std::string>>;

bool ReadAll(std::span<const std::uint8_t> bytes, Entries& entries)
{
    try {
        SettingReader::Read(bytes, [&](std::string key, std::string value) {
            if (key.size() + value.size() > bytes.size()) std::abort();
            entries.emplace_back(std::move(key), std::move(value));
        });
        return true;
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).empty()) std::abort();
        return false;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Entries entries;
    ReadAll(std::span<const std::uint8_t>(data, size), entries);

    const std::string written = SettingWriter::Write(entries);
    Entries again;
    if (!ReadAll(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()), again))
        std::abort();
    if (again != entries) std::abort();
    return 0;
}
