#pragma once
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

// A timed sequence: a coroutine owned by a component. It resumes between frames after
// `co_await Wait(seconds)` (scaled game time, holds while the time scale is 0) or
// `co_await NextFrame()`. Start it with Component::StartSequence.
class Sequence {
public:
    struct WaitState {
        enum class Kind { None, Seconds, Frame } kind = Kind::None;
        double until = 0.0;           // scaled time at which a Seconds wait ends
        std::int64_t afterFrame = 0;  // frame after which a Frame wait ends
    };

    struct promise_type {
        WaitState wait;
        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failed = std::current_exception(); }
        std::exception_ptr failed;
    };

    Sequence() = default;
    explicit Sequence(coro::coroutine_handle<promise_type> h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    // Resumes the sequence if its wait is over at this time and frame. Returns false once finished.
    bool Step(double scaledTime, std::int64_t frame);
    // Runs the sequence up to its first wait.
    void Begin() { Resume(); }

private:
    void Resume();
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    coro::coroutine_handle<promise_type> handle_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Sequence::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Sequence::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds Wait(double seconds) {
    return WaitSeconds{seconds};
}
inline WaitNextFrame NextFrame() {
    return {};
}

}  // namespace engine
