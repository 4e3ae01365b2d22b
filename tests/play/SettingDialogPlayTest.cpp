// The settings dialog over the chapter play screen: the countdown stops while it is open.
#include "game/play/TimeCount.h"
#include "game/settings/SettingDialog.h"
#include "play/PlayWorld.h"

namespace manna::playtest {
namespace {

class SettingDialogPlayTest : public PlayWorld {};

TEST_F(SettingDialogPlayTest, CountdownStopsWhileOpenAndRunsOnAfterClose) {
    SetCursor(2, 1);
    Load("Main");
    Run(3.0f);
    TimeCount* timer = Part<TimeCount>();
    ASSERT_TRUE(timer);
    ASSERT_TRUE(timer->IsCounting());

    SettingDialog& dialog = Dialog<SettingDialog>();
    dialog.Show(SettingPlace::Chapter);
    EXPECT_FALSE(timer->IsCounting());
    float left = timer->LeftTime;
    Run(2.0f);
    EXPECT_FLOAT_EQ(timer->LeftTime, left);

    Tap(dialog.BtResume);
    EXPECT_TRUE(timer->IsCounting());
    Run(1.0f);
    EXPECT_LT(timer->LeftTime, left);
}

}  // namespace
}  // namespace manna::playtest
