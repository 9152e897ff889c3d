// The frame pacer on explicit time points: what it asks the loop to wait after each frame.
#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

using engine::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

namespace {

constexpr auto kRefresh = microseconds(16667);  // 60 Hz

// Runs frames the way the loop does: each begins when the last wait ends, and takes `work`.
struct Loop {
    FramePacer pacer;
    Clock::time_point now{};
    FramePacer::Wait wait;

    explicit Loop(FramePacer::Settings settings) : pacer(settings) {}
    Clock::time_point Frame(FramePacer::Frame frame, Clock::duration work = milliseconds(2)) {
        now += wait.length;
        const Clock::time_point began = now;
        now += work;
        pacer.FrameDone(began, frame);
        wait = pacer.NextWait(now);
        return began;
    }
};

constexpr FramePacer::Frame kDrawn{false, true};
constexpr FramePacer::Frame kUnchanged{false, false};
constexpr FramePacer::Frame kInput{true, false};

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

}  // namespace

TEST(FramePacer, WithoutVsyncFramesBeginOneRefreshApartHoweverLongTheyTake) {
    Loop loop({.refreshHz = 60, .swapWaits = false});
    Clock::time_point previous = loop.Frame(kDrawn);
    for (auto work : {milliseconds(1), milliseconds(9), milliseconds(15), milliseconds(3)}) {
        const Clock::time_point began = loop.Frame(kDrawn, work);
        EXPECT_NEAR(Micros(began - previous), Micros(kRefresh), 2) << "no drift, however long the frame";
        previous = began;
    }
    // A frame far too long is followed at once, and the schedule starts again after it.
    loop.Frame(kDrawn, milliseconds(50));
    EXPECT_EQ(loop.wait.length, Clock::duration::zero());
    const Clock::time_point late = loop.Frame(kDrawn);
    EXPECT_NEAR(Micros(loop.Frame(kDrawn) - late), Micros(kRefresh), 2);
}

TEST(FramePacer, AHoldingVsyncPacesDrawnFramesAndTheScheduleTheRest) {
    Loop loop({.refreshHz = 60, .swapWaits = true});
    loop.Frame(kDrawn, kRefresh);  // the swap waited for the display
    EXPECT_EQ(loop.wait.length, Clock::duration::zero());
    loop.Frame(kUnchanged);  // nothing presented, so no swap waited: the pacer does
    EXPECT_NEAR(Micros(loop.wait.length), Micros(kRefresh - milliseconds(2)), 2);
    EXPECT_TRUE(loop.pacer.swapWaits());
}

TEST(FramePacer, AVsyncThatLetsFramesThroughQuicklyIsNotTrusted) {
    Loop loop({.refreshHz = 60, .swapWaits = true});
    for (int i = 0; i < 29; ++i) loop.Frame(kDrawn, milliseconds(3));
    EXPECT_TRUE(loop.pacer.swapWaits()) << "a few quick frames can follow a stall";
    loop.Frame(kDrawn, milliseconds(3));
    loop.Frame(kDrawn, milliseconds(3));
    EXPECT_FALSE(loop.pacer.swapWaits());
    EXPECT_GT(loop.wait.length, milliseconds(13));
}

TEST(FramePacer, ACapBelowTheRefreshSpacesFramesFurther) {
    struct Case {
        double refresh, cap;
        bool vsync;
        double expectedMicros;
    };
    for (const Case c : {Case{60, 30, false, 33333},
                         {60, 30, true, 33333},
                         {60, 144, false, 16667},
                         {0, 0, false, 16667} /* unknown refresh: 60 Hz */}) {
        Loop loop({.refreshHz = c.refresh, .swapWaits = c.vsync, .capHz = c.cap});
        const Clock::time_point first = loop.Frame(kDrawn);
        EXPECT_NEAR(Micros(loop.Frame(kDrawn) - first), c.expectedMicros, 2) << c.refresh << " " << c.cap;
    }
}

TEST(FramePacer, AScreenAtRestSlowsToTheIdleRateAndInputWakesItAtOnce) {
    Loop loop({.refreshHz = 60, .swapWaits = false, .idleHz = 10, .idleAfterSeconds = 1});
    loop.Frame(kDrawn);
    for (int i = 0; i < 59; ++i) loop.Frame(kUnchanged);
    EXPECT_FALSE(loop.pacer.idle()) << "not yet a second of rest";
    for (int i = 0; i < 2; ++i) loop.Frame(kUnchanged);
    EXPECT_TRUE(loop.pacer.idle());
    EXPECT_TRUE(loop.wait.endsOnInput);
    EXPECT_GT(loop.wait.length, milliseconds(95));

    loop.wait.length = milliseconds(20);  // input arrived 20 ms into the wait
    loop.Frame(kInput);
    EXPECT_FALSE(loop.pacer.idle());
    EXPECT_FALSE(loop.wait.endsOnInput);
    EXPECT_LT(loop.wait.length, kRefresh);

    for (int i = 0; i < 70; ++i) loop.Frame(kUnchanged);
    ASSERT_TRUE(loop.pacer.idle());
    loop.Frame(kDrawn);  // something changed on screen by itself (a timer): full rate again
    EXPECT_FALSE(loop.pacer.idle());
}
