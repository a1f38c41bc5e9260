// Runs the timed routines of one scene. Entries are kept in start order, so routines resume
// deterministically; a routine whose host is gone or inactive is ended, not resumed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/time/Routine.h"

namespace engine {

class Behaviour;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Time& time) : m_Time(time) { m_Entries.reserve(64); }
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Behaviour& host, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Behaviour& host);
    bool IsRunning(RoutineId id) const;
    std::size_t Count() const;

    // Resumes every routine whose wait is over (all but end-of-frame waits).
    void Advance();
    // Resumes the routines waiting for the end of the frame.
    void AdvanceEndOfFrame();

    Time& GetTime() const { return m_Time; }
    bool InEndOfFramePass() const { return m_InEndOfFramePass; }

private:
    using HandleType = engine::coro::coroutine_handle<Routine::promise_type>;
    struct Entry {
        HandleType handle;
        Handle<Behaviour> host;
        std::uint64_t id = 0;
        bool stopped = false;
    };

    bool Ready(const Entry& e, bool endOfFrame) const;
    void Resume(std::size_t index);
    void RunPass(bool endOfFrame);
    void Sweep();
    static bool HostAlive(const Entry& e);

    Time& m_Time;
    std::vector<Entry> m_Entries;
    std::uint64_t m_NextId = 1;
    int m_Depth = 0;
    bool m_NeedsSweep = false;
    bool m_InEndOfFramePass = false;
};

} // namespace engine
