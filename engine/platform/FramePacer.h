#pragma once
#include <chrono>

namespace engine {

// When the real-clock loop runs its next frame: the loop tells it about each frame and asks how long to
// wait before the next (a browser's animation-frame callback would ask whether one is due yet). It is
// a policy and nothing more; it neither sleeps nor draws.
//
// - A frame the swap paced (vsync held and the frame was presented) needs no wait.
// - Otherwise frames come one display refresh apart, on a fixed schedule so they stay evenly paced;
//   a cap lower than the refresh spaces them further, whether or not vsync holds.
// - A swap that is said to wait for the display but lets 30 presented frames in a row through in
//   under half a refresh does not: from then on the schedule paces them.
// - Idle: once `idleAfterSeconds` have passed with no input and nothing new presented, frames come at
//   `idleHz`, and input ends the wait at once.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    struct Settings {
        double refreshHz = 60.0;        // the display's; 60 where it is not known
        bool swapWaits = false;         // vsync was granted
        double capHz = 0.0;             // at most this many frames a second; 0: the refresh alone
        double idleHz = 10.0;           // frames a second while nothing happens
        double idleAfterSeconds = 2.0;  // how long nothing must happen first
    };
    // What a frame did.
    struct Frame {
        bool input = false;      // it took input
        bool presented = false;  // it put a new picture on screen (the renderer draws only changes)
    };
    struct Wait {
        Clock::duration length{0};
        bool endsOnInput = false;  // an idle wait: input should end it early
    };

    explicit FramePacer(Settings settings);

    void FrameDone(Clock::time_point began, Frame frame);
    Wait NextWait(Clock::time_point now) const;

    bool idle() const { return idle_; }
    bool swapWaits() const { return swapWaits_; }
    const Settings& settings() const { return settings_; }

private:
    Clock::duration Interval(Frame frame) const;

    Settings settings_;
    bool swapWaits_;
    bool started_ = false;
    bool idle_ = false;
    bool waits_ = false;  // the next frame waits for the schedule
    int quickFrames_ = 0;
    Clock::time_point due_{};
    Clock::time_point lastBegan_{};
    Clock::time_point lastBusy_{};
};

}  // namespace engine
