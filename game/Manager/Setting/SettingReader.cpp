/*
 * Decodes the settings file: a 4-byte entry count, then that many key and value strings, each led
 * by its length in bytes. Read drives one Cursor over the bytes and hands each pair to the handler
 * as soon as it is decoded, so a throw on later bytes does not take back earlier pairs. Malformed
 * input is reported by std::runtime_error.
 */
#include "Manager/Setting/SettingReader.h"

#include "engine/core/Utf8.h"

#include <stdexcept>
#include <string_view>

namespace {

class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : m_Bytes(bytes) {}

    std::size_t Offset() const { return m_Offset; }
    std::size_t Remaining() const { return m_Bytes.size() - m_Offset; }

    std::int32_t ReadInt32()
    {
        if (Remaining() < 4)
            throw std::runtime_error("The file ends inside the entry count (" + std::to_string(m_Bytes.size()) + " bytes long).");
        std::uint32_t value = 0;
        // The lowest byte comes first whatever the machine's byte order: 02 01 00 00 gives 2 + 256
        // = 258.
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(m_Bytes[m_Offset + i]) << (8 * i);
        m_Offset += 4;
        return static_cast<std::int32_t>(value);
    }

    // Reads seven bits per byte, lowest group first, the top bit set while more follow: AC 02
    // gives 44 + (2 << 7) = 300.
    std::uint32_t ReadLength()
    {
        const std::size_t start = m_Offset;
        std::uint32_t value = 0;
        for (int i = 0; i < 5; ++i) {
            if (Remaining() == 0)
                throw std::runtime_error("The file ends inside the string length at offset " + std::to_string(start) + ".");
            const std::uint8_t byte = m_Bytes[m_Offset++];
            // A fifth byte above 0x0F either continues past 5 bytes or overflows 32 bits.
            if (i == 4 && byte > 0x0F)
                throw std::runtime_error("The string length at offset " + std::to_string(start) +
                    " is longer than 5 bytes or does not fit in 32 bits.");
            value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) return value;
        }
        throw std::runtime_error("The string length at offset " + std::to_string(start) + " is malformed.");
    }

    std::string ReadString()
    {
        const std::uint32_t length = ReadLength();
        // Checked before the view is made, so a false length neither reads past the end nor
        // allocates.
        if (length > Remaining())
            throw std::runtime_error("The string at offset " + std::to_string(m_Offset) + " claims " + std::to_string(length) +
                " bytes, but only " + std::to_string(Remaining()) + " remain.");
        std::string_view text(reinterpret_cast<const char*>(m_Bytes.data() + m_Offset), length);
        if (!engine::Utf8::IsValid(text))
            throw std::runtime_error("The string at offset " + std::to_string(m_Offset) + " is not valid UTF-8.");
        // Moved only after the checks, so that their messages give the offset where the text
        // starts.
        m_Offset += length;
        return std::string(text);
    }

private:
    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_Offset = 0;
};

} // namespace

void SettingReader::Read(std::span<const std::uint8_t> bytes, const EntryHandler& onEntry)
{
    Cursor cursor(bytes);
    const std::int32_t count = cursor.ReadInt32();
    // A count of 0 is valid and calls no handler. Bytes after the last announced entry are not
    // read.
    if (count < 0) throw std::runtime_error("The entry count " + std::to_string(count) + " is negative.");
    for (std::int32_t i = 0; i < count; ++i) {
        // Each entry takes at least two bytes; the loop stops at the end of the bytes, whatever
        // the count promised.
        if (cursor.Remaining() == 0)
            throw std::runtime_error(
                "The file holds " + std::to_string(i) + " of the " + std::to_string(count) + " entries it announces.");
        // The two reads stay separate statements because arguments of one call have no fixed
        // order, and the key comes first.
        std::string key = cursor.ReadString();
        std::string value = cursor.ReadString();
        onEntry(std::move(key), std::move(value));
    }
}
