/*
 * Hosts coroutines in a flat list: Start resumes a routine up to its first wait, whose
 * await_transform records the wake condition in the promise, and each later pass resumes the
 * entries whose condition holds. Stopping a routine only flags its entry; Sweep destroys the frame
 * once no resume is on the call stack, so a routine may stop itself or its neighbours while
 * running. Waits read the clock through the scheduler pointer, which Start must set before the
 * first resume.
 */
#include "engine/time/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception()
{
    // A failing routine ends; the frame goes on.
    try {
        // Rethrowing lets the handlers below match by type. Nothing escapes them, so the coroutine
        // goes on to its final suspend and Resume sees it as done.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown exception.");
    }
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w)
{
    wait = RoutineWait::GameTime;
    wakeAt = scheduler->GetTime().GameTime() + static_cast<double>(w.seconds);
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w)
{
    wait = RoutineWait::UnscaledTime;
    wakeAt = scheduler->GetTime().UnscaledTime() + static_cast<double>(w.seconds);
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame)
{
    wait = RoutineWait::NextFrame;
    // Ready asks for a strictly greater count, so a wait made in frame 7 resumes in frame 8 at the
    // earliest.
    frame = scheduler->GetTime().FrameCount();
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForEndOfFrame)
{
    wait = RoutineWait::EndOfFrame;
    // Waiting again from inside the end-of-frame pass means the end of the next frame.
    frame = scheduler->GetTime().FrameCount() + (scheduler->InEndOfFramePass() ? 1 : 0);
    return {};
}

RoutineScheduler::~RoutineScheduler()
{
    for (Entry& e : m_Entries)
        if (e.handle) e.handle.destroy();
}

RoutineId RoutineScheduler::Start(Behaviour& host, Routine routine)
{
    HandleType h = routine.Release();
    if (!h) return {};
    h.promise().scheduler = this;
    const std::uint64_t id = m_NextId++;
    m_Entries.push_back(Entry{h, Handle<Behaviour>(&host), id, false});
    Resume(m_Entries.size() - 1);
    if (m_Depth == 0) Sweep();
    return RoutineId{id};
}

void RoutineScheduler::Stop(RoutineId id)
{
    for (Entry& e : m_Entries) {
        if (e.id == id.value && !e.stopped) {
            e.stopped = true;
            m_NeedsSweep = true;
        }
    }
    // A routine stopping itself is still executing here, and destroying a running coroutine is
    // undefined, so the sweep is left to the outermost call.
    if (m_Depth == 0) Sweep();
}

void RoutineScheduler::StopAll(const Behaviour& host)
{
    for (Entry& e : m_Entries) {
        if (!e.stopped && e.host.Get() == &host) {
            e.stopped = true;
            m_NeedsSweep = true;
        }
    }
    if (m_Depth == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineId id) const
{
    for (const Entry& e : m_Entries)
        if (e.id == id.value) return !e.stopped && !e.handle.done();
    return false;
}

std::size_t RoutineScheduler::Count() const
{
    std::size_t n = 0;
    for (const Entry& e : m_Entries)
        if (!e.stopped && !e.handle.done()) ++n;
    return n;
}

bool RoutineScheduler::HostAlive(const Entry& e)
{
    const Behaviour* host = e.host.Get();
    return host != nullptr && !host->IsDestroying() && host->GetGameObject().ActiveInHierarchy();
}

bool RoutineScheduler::Ready(const Entry& e, bool endOfFrame) const
{
    const auto& p = e.handle.promise();
    // A wait made in frame 7 before this pass is due in frame 7; one made during the pass carries
    // 8 and is held until then.
    if (endOfFrame) return p.wait == RoutineWait::EndOfFrame && p.frame <= m_Time.FrameCount();
    switch (p.wait) {
    case RoutineWait::None: return true;
    case RoutineWait::GameTime: return m_Time.GameTime() >= p.wakeAt - 1e-9;
    case RoutineWait::UnscaledTime: return m_Time.UnscaledTime() >= p.wakeAt - 1e-9;
    case RoutineWait::NextFrame: return m_Time.FrameCount() > p.frame;
    case RoutineWait::EndOfFrame: return false; // only the end-of-frame pass resumes these
    }
    return false;
}

void RoutineScheduler::Resume(std::size_t index)
{
    // Copy the handle: resuming may start routines, which can grow the vector.
    HandleType h = m_Entries[index].handle;
    h.promise().wait = RoutineWait::None;
    ++m_Depth;
    h.resume();
    --m_Depth;
    // Goes by index because the body may have grown the vector; the index still holds, as nothing
    // is removed while m_Depth is above zero.
    if (h.done()) {
        m_Entries[index].stopped = true;
        m_NeedsSweep = true;
    }
}

void RoutineScheduler::Advance() { RunPass(false); }

void RoutineScheduler::AdvanceEndOfFrame()
{
    m_InEndOfFramePass = true;
    RunPass(true);
    m_InEndOfFramePass = false;
}

void RoutineScheduler::RunPass(bool endOfFrame)
{
    // Routines started during the pass wait for the next one.
    const std::size_t count = m_Entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = m_Entries[i];
        if (e.stopped) continue;
        // Checked at each entry's turn, so a host destroyed or deactivated by an earlier routine
        // in this pass ends its own here.
        if (!HostAlive(e)) {
            e.stopped = true;
            m_NeedsSweep = true;
            continue;
        }
        if (Ready(e, endOfFrame)) Resume(i);
    }
    Sweep();
}

void RoutineScheduler::Sweep()
{
    if (!m_NeedsSweep || m_Depth > 0) return;
    m_NeedsSweep = false;
    // In-place compaction keeps start order and allocates nothing.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        if (m_Entries[i].stopped) {
            m_Entries[i].handle.destroy();
        } else {
            // With A, stopped B and C, C moves to slot 1 and the resize cuts the tail. Handles do
            // not own their frames, so the leftover copy destroys nothing.
            if (kept != i) m_Entries[kept] = m_Entries[i];
            ++kept;
        }
    }
    m_Entries.resize(kept);
}

} // namespace engine
