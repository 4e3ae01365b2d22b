/*
 * Shows the update prompt in its forced and its normal form and checks texts, close buttons and
 * the store link. One dialog object serves both forms in turn, so the second Show also has to undo
 * what the first one set. Opened addresses add up over the whole test and are compared at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Text.h"
#include "game/online/UpdateDialog.h"
#include "support/GameWorld.h"

namespace manna {
namespace {

using gametest::GameWorld;
using ::testing::ElementsAre;

class UpdateDialogTest : public GameWorld {
protected:
    UpdateDialogTest() {
        sdk.isCloudInited = true;
        // Only the download link has a value; other keys answer with a null JSON value.
        sdk.remoteConfigValue = [](const std::string& key) {
            return key == "APP_CFG_LINK_DOWNLOAD"
                       ? nlohmann::json("https://store.example/details?id=app.manna")
                       : nlohmann::json();
        };
        Load("Plain");
    }
};

TEST_F(UpdateDialogTest, ForcedAndNormalPromptsShowTheirTextsAndCloseButtons) {
    struct Case {
        bool force;
        const char* title;
        const char* tips;
        const char* go;
    };
    const Case cases[] = {
        {true, "Welcome Back",
         "We have added more challenging puzzles and new features for you. Come on and have a "
         "try!",
         "UPDATE"},
        {false, "Note", "The latest version is ready.", "GO NOW"},
    };
    UpdateDialog& dialog = Dialog<UpdateDialog>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        dialog.Show(c.force);
        Run(1.0f);
        EXPECT_TRUE(dialog.IsShown());
        EXPECT_EQ(dialog.TextTile->text, c.title);
        EXPECT_EQ(dialog.TextTips->text, c.tips);
        EXPECT_EQ(dialog.TextGo->text, c.go);
        // One of the two close buttons is visible at a time, and the back button has to lead to
        // that one.
        EXPECT_EQ(dialog.BtNo->GetNode()->IsActiveInHierarchy(), !c.force);
        EXPECT_EQ(dialog.BtExit->GetNode()->IsActiveInHierarchy(), c.force);
        EXPECT_EQ(dialog.BackButton(), c.force ? dialog.BtExit : dialog.BtNo);
        // The update button opens the store page and the prompt stays.
        Tap(dialog.BtYes);
        Run(0.2f);
        EXPECT_TRUE(dialog.IsShown());
    }
    // One address for each of the two cases, in the order of the taps.
    EXPECT_THAT(OpenedUrls(), ElementsAre("https://store.example/details?id=app.manna",
                                          "https://store.example/details?id=app.manna"));
    // The normal prompt was shown last, so BtNo is the visible close button here.
    Tap(dialog.BtNo);
    EXPECT_FALSE(dialog.IsShown());
}

}  // namespace
}  // namespace manna
