/*
 * Checks the two halves of the save notice without a window. NoticeFor turns a store status into a
 * headline and a detail, and SaveNoticeTimer takes the status and the current time on each update
 * and decides whether a notice shows and how opaque it is. Times are passed in as plain seconds,
 * so nothing waits.
 */
#include <gtest/gtest.h>

#include "app/SaveNotice.h"

namespace {

using app::NoticeFor;
using app::SaveNoticeTimer;
using State = engine::StoreStatus::State;

TEST(SaveNotice, SaysWhyProgressIsNotSimplySaved) {
    struct Case {
        engine::StoreStatus status;
        std::string headline, detail;
    };
    // The detail is the status text with its first letter raised and a full stop added.
    for (const auto& [status, headline, detail] :
         {Case{{State::ReadOnly, "the save file is read-only"},
               "Progress is not being saved",
               "The save file is read-only."},
          {{State::Unsaved, "another copy of the game is using the save"},
           "Progress is not being saved",
           "Another copy of the game is using the save."},
          {{State::Restored, "the save was damaged, so the last good copy was restored"},
           "Saved progress restored",
           "The save was damaged, so the last good copy was restored."},
          {{State::Reset, "the save was damaged and no good copy was kept, so a new one was started"},
           "Saved progress could not be kept",
           "The save was damaged and no good copy was kept, so a new one was started."}}) {
        const auto notice = NoticeFor(status);
        ASSERT_TRUE(notice) << detail;
        EXPECT_EQ(notice->headline, headline);
        EXPECT_EQ(notice->detail, detail);
    }
    EXPECT_FALSE(NoticeFor({State::Saving, ""}));
}

TEST(SaveNotice, ShowsForTenSecondsAfterEachChangeThenFades) {
    SaveNoticeTimer timer;
    const engine::StoreStatus readOnly{State::ReadOnly, "the save folder is read-only"};
    const engine::StoreStatus failing{State::Unsaved,
                                      "saving failed (disk I/O error); the game keeps trying"};
    EXPECT_FALSE(timer.Update({State::Saving, ""}, 0.0));
    ASSERT_TRUE(timer.Update(readOnly, 1.0));
    // Repeating the same status does not restart the clock: shown at 1.0, the notice ends at 11.0.
    // At 10.75 a quarter second is left and the opacity is down to half.
    EXPECT_EQ(timer.Update(readOnly, 5.0)->opacity, 1.0f);
    EXPECT_NEAR(timer.Update(readOnly, 10.75)->opacity, 0.5f, 1e-4f);
    EXPECT_FALSE(timer.Update(readOnly, 11.0));
    const auto again = timer.Update(failing, 30.0);
    ASSERT_TRUE(again) << "a new status shows again";
    EXPECT_EQ(again->notice.detail, "Saving failed (disk I/O error); the game keeps trying.");
    // The failing notice from 30.0 would have nine seconds left, so saving again cuts it short.
    EXPECT_FALSE(timer.Update({State::Saving, ""}, 31.0)) << "saving again needs no notice";
}

}  // namespace
