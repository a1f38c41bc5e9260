// Logging: three levels, plain lines to stderr, and a capture sink that tests read.
//
// Messages are UTF-8 and written as given (some of the game's messages are Chinese).
// A `LogCapture` in scope records every line logged while it lives; captures nest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Lines below this level are not echoed to stderr (captures still see them).
    static void SetEchoLevel(LogLevel level);
    static void SetEcho(bool on);
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return m_Lines; }
    bool Contains(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    void Clear() { m_Lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> m_Lines;
    LogCapture* m_Previous = nullptr;
};

} // namespace engine
