// Timed routines: C++20 coroutines hosted by a behaviour and advanced by the scene once per
// frame, after Update.
//
//   engine::Routine Fade(float seconds)
//   {
//       co_await engine::WaitForSeconds{seconds};        // game time: stands still at scale 0
//       co_await engine::WaitForSecondsRealtime{0.1f};   // unscaled frame time
//       co_await engine::NextFrame{};                    // resume next frame
//       co_await engine::WaitForEndOfFrame{};            // resume after drawing this frame
//   }
//   behaviour.StartRoutine(Fade(0.5f));
//
// A routine runs at once up to its first wait. It ends when its body returns, when its host
// is destroyed or deactivated, or on StopRoutine / StopAllRoutines. The coroutine frame is
// allocated once when the routine is made; waiting costs nothing per frame.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Compat.h"

namespace engine {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitForEndOfFrame {};

enum class RoutineWait { None, GameTime, UnscaledTime, NextFrame, EndOfFrame };

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double wakeAt = 0.0;
        std::uint64_t frame = 0;
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() { return Routine(engine::coro::coroutine_handle<promise_type>::from_promise(*this)); }
        engine::coro::suspend_always initial_suspend() noexcept { return {}; }
        engine::coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(engine::coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitForEndOfFrame);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            if (m_Handle) m_Handle.destroy();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (m_Handle) m_Handle.destroy();
    }

    engine::coro::coroutine_handle<promise_type> Release() { return std::exchange(m_Handle, {}); }

private:
    explicit Routine(engine::coro::coroutine_handle<promise_type> h) : m_Handle(h) {}
    engine::coro::coroutine_handle<promise_type> m_Handle;
};

// Identifies a started routine, for StopRoutine. Zero is none.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

} // namespace engine
