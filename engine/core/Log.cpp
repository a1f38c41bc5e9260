/*
 * Sends each log line to the live captures and, if echo is on and the level is high enough, to
 * stderr. Captures form a linked stack through static pointers: construction pushes, destruction
 * pops. Neither the stack nor the echo settings are locked.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogCapture* s_Capture = nullptr;
LogLevel s_EchoLevel = LogLevel::Info;
bool s_Echo = true;

const char* Prefix(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    }
    return "";
}
} // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message)
{
    // Walks from the innermost capture outwards, so nested captures each get their own copy,
    // whatever the echo settings.
    for (LogCapture* c = s_Capture; c != nullptr; c = c->m_Previous) c->m_Lines.push_back({level, std::string(message)});
    // The precision argument bounds the print, because a string_view need not end in a null
    // character.
    if (s_Echo && level >= s_EchoLevel)
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

void Log::SetEchoLevel(LogLevel level) { s_EchoLevel = level; }
void Log::SetEcho(bool on) { s_Echo = on; }

// The initialiser saves the outer capture before the body replaces it.
LogCapture::LogCapture() : m_Previous(s_Capture) { s_Capture = this; }

LogCapture::~LogCapture()
{
    // Captures are scoped, so the one being destroyed is the innermost.
    s_Capture = m_Previous;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const
{
    for (const auto& line : m_Lines)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const
{
    for (const auto& line : m_Lines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const
{
    std::size_t n = 0;
    for (const auto& line : m_Lines)
        if (line.level == level) ++n;
    return n;
}

} // namespace engine
