// Points standard error at /dev/null for its lifetime.
//
// System libraries that SDL loads on demand (audio and display back ends) print their own
// complaints on stderr when there is no device; the program's one log line says it better.
// Only wrap calls whose failure is reported through a return value (SDL_GetError).
#pragma once

namespace engine {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_Saved = -1;
};

} // namespace engine
