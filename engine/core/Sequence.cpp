/*
 * A coroutine notes on its own promise what it is waiting for, and Step compares that note with
 * the time and frame it is given, resuming the coroutine once the wait is over. An exception that
 * leaves the coroutine body is logged in Resume and goes no further.
 */
#include "engine/core/Sequence.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Fixed frames of 1/60 s add up with rounding error; a wait that is due within this margin is over.
constexpr double kWaitEpsilon = 1e-6;
}  // namespace

void WaitSeconds::await_suspend(coro::coroutine_handle<Sequence::promise_type> h) const noexcept {
    auto& wait = h.promise().wait;
    wait.kind = Sequence::WaitState::Kind::Seconds;
    wait.until = Engine::Current().time.time + seconds;
}

void WaitNextFrame::await_suspend(coro::coroutine_handle<Sequence::promise_type> h) const noexcept {
    auto& wait = h.promise().wait;
    wait.kind = Sequence::WaitState::Kind::Frame;
    wait.afterFrame = Engine::Current().time.frameCount;
}

void Sequence::Resume() {
    if (!handle_ || handle_.done()) return;
    // Cleared before resuming, because the body writes its next wait into this same record while
    // it runs.
    handle_.promise().wait = {};
    handle_.resume();
    if (handle_.done() && handle_.promise().failed) {
        try {
            std::rethrow_exception(handle_.promise().failed);
        } catch (const std::exception& e) {
            Engine::Current().log.Write(std::string("sequence stopped by an error: ") + e.what());
        } catch (...) {
            Engine::Current().log.Write("sequence stopped by an error");
        }
        handle_.promise().failed = nullptr;
    }
}

bool Sequence::Step(double scaledTime, std::int64_t frame) {
    if (Done()) return false;
    const auto& wait = handle_.promise().wait;
    bool due = true;
    if (wait.kind == WaitState::Kind::Seconds) due = scaledTime + kWaitEpsilon >= wait.until;
    // A wait begun in frame 7 is over from frame 8 on, so stepping again within frame 7 does
    // nothing.
    if (wait.kind == WaitState::Kind::Frame) due = frame > wait.afterFrame;
    if (due) Resume();
    return !Done();
}

}  // namespace engine
