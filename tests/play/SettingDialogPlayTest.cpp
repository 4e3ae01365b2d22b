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
    TimeCount* timer = TimeCount::instance;
    ASSERT_TRUE(timer);
    ASSERT_TRUE(timer->m_bRunning);

    SettingDialog& dialog = Dialog<SettingDialog>();
    dialog.Show(SettingPlace::Chapter);
    EXPECT_FALSE(timer->m_bRunning);
    float left = timer->LeftTime;
    Run(2.0f);
    EXPECT_FLOAT_EQ(timer->LeftTime, left);

    Tap(dialog.BtResume);
    EXPECT_TRUE(timer->m_bRunning);
    Run(1.0f);
    EXPECT_LT(timer->LeftTime, left);
}

}  // namespace
}  // namespace manna::playtest
