// Feeds arbitrary bytes to the journal reader. Whatever the bytes, reading must end in a journal
// or a message naming the line, never a crash, a hang or an oversized allocation; and a journal
// read, written out again, must read back the same.
#include "Play/Journal.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Journal::ParseResult read = Journal::Parse(text, "fuzz");
    if (!read.Value) {
        if (read.Error.rfind("fuzz:", 0) != 0) std::abort();
        return 0;
    }
    if (read.Value->Actions.size() > Journal::MaxActions || read.Value->Checkpoints.size() > Journal::MaxCheckpoints)
        std::abort();
    Journal::ParseResult again = Journal::Parse(read.Value->ToText(), "again");
    if (!again.Value || !(*again.Value == *read.Value)) std::abort();
    return 0;
}
