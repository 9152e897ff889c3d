#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kQuickFramesBeforeDistrust = 30;

FramePacer::Clock::duration Period(double hz) {
    return std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

}  // namespace

FramePacer::FramePacer(Settings settings) : settings_(settings), swapWaits_(settings.swapWaits) {
    if (!(settings_.refreshHz > 0.0)) settings_.refreshHz = 60.0;  // unknown, or not a number
}

void FramePacer::FrameDone(Clock::time_point began, Frame frame) {
    const double refresh = settings_.refreshHz;
    if (started_ && frame.presented && swapWaits_) {
        // A swap that waits for the display starts no two frames much less than a refresh apart.
        const double apart = std::chrono::duration<double>(began - lastBegan_).count();
        quickFrames_ = apart < 0.5 / refresh ? quickFrames_ + 1 : 0;
        if (quickFrames_ >= kQuickFramesBeforeDistrust) swapWaits_ = false;
    }
    if (!started_ || frame.input || frame.presented) lastBusy_ = began;
    idle_ = settings_.idleHz > 0.0 &&
            began - lastBusy_ >= std::chrono::duration<double>(settings_.idleAfterSeconds);
    lastBegan_ = began;

    const Clock::duration interval = Interval(frame);
    const bool wasWaiting = waits_;
    waits_ = interval > Clock::duration::zero();
    if (waits_) {
        // On schedule: the next frame is due one interval after this one was. A frame that began
        // more than an interval late starts the schedule again, rather than hurrying to catch up, and
        // so does one that began early (input cut an idle wait short).
        due_ = started_ && wasWaiting ? due_ + interval : began + interval;
        if (due_ < began || due_ > began + interval) due_ = began + interval;
    }
    started_ = true;
}

FramePacer::Clock::duration FramePacer::Interval(Frame frame) const {
    if (idle_) return Period(settings_.idleHz);
    const double refresh = settings_.refreshHz;
    const bool capped = settings_.capHz > 0.0 && settings_.capHz < refresh;
    if (frame.presented && swapWaits_ && !capped) return Clock::duration::zero();  // the swap paced it
    return Period(capped ? settings_.capHz : refresh);
}

FramePacer::Wait FramePacer::NextWait(Clock::time_point now) const {
    if (!waits_) return {};
    return {std::max(due_ - now, Clock::duration::zero()), idle_};
}

}  // namespace engine
