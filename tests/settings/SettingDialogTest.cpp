// The settings dialog, the network panel and the developer test dialog on a headless engine,
// with silent audio, addresses recorded in the journal and an ad service answered by hand.
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/DialogOpeners.h"
#include "game/core/QuitDialog.h"
#include "game/settings/NetworkPanel.h"
#include "game/settings/SettingDialog.h"
#include "game/settings/SettingsFeature.h"
#include "game/settings/TestDialog.h"
#include "support/GameWorld.h"

namespace manna {
namespace {

using gametest::BusRecorder;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Builds on GameWorld with what these screens need before a test starts: a scene to leave for, the
// dialog openers and a recorder on the PlayPause event. The recorder is attached in the
// constructor, so the first pause of a test is already counted.
class SettingsWorld : public gametest::GameWorld {
protected:
    SettingsWorld() {
        // A bare node is enough here: the tests only compare the scene's name after a quit or a
        // cursor move and open nothing on it.
        engine.Scenes().Register("Start",
                                 [](std::string&) { return std::make_unique<Node>("Start"); });
        SettingsFeature::RegisterOpeners();
        EnumEventSystem::RegisterEvent(EnumEvent::PlayPause,
                                       EventListener::Bind(&pauses, &BusRecorder::On));
        Load("Plain");
    }

    // Shows the settings dialog of place and lets the entrance finish.
    SettingDialog& ShowSettings(SettingPlace place) {
        SettingDialog& dialog = Dialog<SettingDialog>();
        dialog.Show(place);
        Run(1.0f);
        return dialog;
    }
    // PlayPause values sent so far.
    std::vector<int> Pauses() const {
        std::vector<int> values;
        for (const EventPayload& p : pauses.payloads) {
            // The -1 passed along matches neither 1 (paused) nor 0 (resumed), the two values the
            // tests expect.
            values.push_back(PayloadValue<int>(&p, 0, -1));
        }
        return values;
    }
    // A null button counts as not visible, and so does an active button under an inactive parent.
    static bool Visible(const Button* button) {
        return button && button->GetNode()->IsActiveInHierarchy();
    }
    // Loads the screen again, so a case does not start with the dialog, or its openTheme action,
    // of the case before. The store, journal, player data and recorded pauses belong to the
    // fixture and carry over.
    void Reenter() { Load("Plain"); }

    BusRecorder pauses;
};

// --- the settings dialog -------------------------------------------------------------------

TEST_F(SettingsWorld, EachPlaceShowsItsTitleAndActions) {
    // The names in shown must follow the order of the actions list below, because the row check
    // labels its failures by index into shown.
    struct Case {
        SettingPlace place;
        bool theme;
        const char* title;
        std::vector<const char*> shown;
    };
    const std::vector<Case> cases = {
        {SettingPlace::Home, false, "Settings", {"BtRate", "BtFeedback", "BtQuitGame"}},
        {SettingPlace::Chapter, true, "Paused", {"BtResume", "BtQuit", "BtTheme"}},
        {SettingPlace::Infinite, false, "Paused", {"BtResume", "BtQuit"}},
    };
    // Every action the dialog may hold, in the order the rows are compared. BtLinkora is in no
    // case's shown list, so it has to exist and stay hidden in all three places.
    const std::vector<const char*> actions = {"BtRate", "BtFeedback", "BtQuitGame", "BtResume",
                                              "BtQuit", "BtTheme",    "BtLinkora"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + std::string(" ") + std::to_string(static_cast<int>(c.place)));
        Reenter();
        SettingDialog& dialog = Dialog<SettingDialog>();
        // The theme action is set before Show; the one case that sets it is also the one that
        // expects BtTheme.
        if (c.theme) {
            dialog.openTheme = [] {};
        }
        dialog.Show(c.place);
        Run(1.0f);
        EXPECT_EQ(dialog.TextTitle->text, c.title);
        std::vector<float> rows;
        for (const char* name : actions) {
            Node* node = dialog.GetNode()->Find(name);
            // A hidden action must still be in the tree, merely inactive; an absent node ends the
            // test before it is dereferenced.
            ASSERT_TRUE(node) << name;
            // Compared as strings, since equal literals need not share one address.
            bool expected = std::find_if(c.shown.begin(), c.shown.end(), [name](const char* s) {
                                return std::string(s) == name;
                            }) != c.shown.end();
            EXPECT_EQ(node->IsActiveInHierarchy(), expected) << name;
            if (expected) {
                rows.push_back(node->position.y);
            }
        }
        // The shown actions stack top-down in the given order without sharing a row.
        for (size_t i = 1; i < rows.size(); ++i) {
            // y grows upwards, so each row must lie strictly lower than the one before; two
            // actions on the same y fail as well.
            EXPECT_GT(rows[i - 1], rows[i]) << c.shown[i];
        }
    }
}

TEST_F(SettingsWorld, CaptionsComeFromTheTextTable) {
    SettingDialog& dialog = ShowSettings(SettingPlace::Chapter);
    auto caption = [&](const char* name) {
        return dialog.GetNode()->Find(name)->Get<Text>()->text;
    };
    EXPECT_EQ(caption("TextResume"), "Resume");
    // Quitting a level leads to the home screen, which is why the quit action reads Home.
    EXPECT_EQ(caption("TextQuit"), "Home");
    EXPECT_EQ(caption("TextMusic"), "Music");
    EXPECT_EQ(caption("TextSound"), "Sound");
}

TEST_F(SettingsWorld, SwitchesToggleAndComeBack) {
    // Ties a switch to the store key it writes, the event it logs and the image that marks it as
    // off.
    struct Case {
        const char* button;
        const char* key;
        const char* event;
        const char* offImage;
    };
    for (const Case& c :
         {Case{"BtMusic", AudioManager::kMusicStatusKey, "setting:click:music", "MusicOff"},
          Case{"BtSound", AudioManager::kSoundStatusKey, "setting:click:sound", "SoundOff"}}) {
        SCOPED_TRACE(c.button);
        // Drops the events of the previous switch, so the count of two below covers this pass
        // alone.
        journal.Clear();
        SettingDialog& dialog = ShowSettings(SettingPlace::Home);
        Node* off = dialog.GetNode()->Find(c.offImage);
        Button* button = dialog.GetNode()->Find(c.button)->Get<Button>();
        EXPECT_FALSE(off->IsActiveSelf());

        Tap(button);
        // With -1 as the fallback, a key that was never written cannot pass for a stored 0.
        EXPECT_EQ(store.GetInt(c.key, -1), 0);
        EXPECT_TRUE(off->IsActiveSelf());

        Tap(button);
        EXPECT_EQ(store.GetInt(c.key, -1), 1);
        EXPECT_FALSE(off->IsActiveSelf());
        std::vector<std::string> events = Events();
        // Both directions log the same event: one tap off and one tap on make two.
        EXPECT_EQ(std::count(events.begin(), events.end(), c.event), 2);
    }
}

TEST_F(SettingsWorld, OpeningPausesAndEveryWayBackResumes) {
    bool themeOpened = false;
    SettingDialog& dialog = Dialog<SettingDialog>();
    dialog.openTheme = [&] { themeOpened = true; };

    dialog.Show(SettingPlace::Chapter);
    Run(1.0f);
    Tap(dialog.BtClose);
    // Closing with the corner button is the first of four ways back; each later Show starts from a
    // hidden dialog.
    EXPECT_FALSE(dialog.IsShown());

    dialog.Show(SettingPlace::Chapter);
    Run(1.0f);
    Tap(dialog.BtResume);

    dialog.Show(SettingPlace::Infinite);
    Run(1.0f);
    Tap(dialog.BtResume);

    dialog.Show(SettingPlace::Chapter);
    Run(1.0f);
    Tap(dialog.BtTheme);
    EXPECT_TRUE(themeOpened);
    EXPECT_TRUE(dialog.IsShown()) << "the themes open over the menu, which stays below them";
    // The theme visit leaves the menu open, so the test hides it by hand to end the last pause.
    dialog.Hide();

    // Four openings and four ways back: 1 from each Show, 0 once the menu is left by close,
    // chapter resume, infinite resume and the final Hide. A doubled pause or a resume left out
    // would break the alternation.
    EXPECT_THAT(Pauses(), ElementsAre(1, 0, 1, 0, 1, 0, 1, 0));
    EXPECT_THAT(Events(), Contains("level:click:resume"));
    EXPECT_THAT(Events(), Contains("limit:click:resume"));
}

TEST_F(SettingsWorld, QuitToHomeAsksForOneInterstitialAMinute) {
    // The fake ad service now reports the interstitial as shown, the outcome that starts the
    // cool-down.
    ads.interstitialShown = true;
    for (SettingPlace place : {SettingPlace::Chapter, SettingPlace::Infinite}) {
        SettingDialog& dialog = ShowSettings(place);
        Tap(dialog.BtQuit);
        // A scene change waits until it is applied; without this the name below could still be
        // that of the old screen.
        engine.Scenes().ApplyPending();
        EXPECT_EQ(engine.Scenes().CurrentName(), "Start");
        // The Start scene has no screen context, so the next dialog needs the plain screen back.
        Reenter();
    }
    // Two quits but one request: the chapter quit sets levelCD, and the infinite quit finds it set
    // and goes home without asking.
    EXPECT_THAT(ads.interstitials, ElementsAre("chaping"));
    EXPECT_TRUE(data.levelCD);
    EXPECT_THAT(Events(), Contains("level:click:back"));
    EXPECT_THAT(Events(), Contains("limit:click:back"));

    // An interstitial that did not show leaves the cool-down clear: the next quit asks again.
    data.levelCD = false;
    // The service now calls its failed action and returns false, while still noting the request.
    ads.interstitialShown = false;
    Tap(ShowSettings(SettingPlace::Chapter).BtQuit);
    EXPECT_FALSE(data.levelCD);
    Reenter();
    Tap(ShowSettings(SettingPlace::Chapter).BtQuit);
    // The list runs through the whole test: one request from the loop and one from each of the two
    // failed attempts.
    EXPECT_THAT(ads.interstitials, ElementsAre("chaping", "chaping", "chaping"));
}

TEST_F(SettingsWorld, RateAndFeedbackOpenTheirAddresses) {
    SettingDialog& dialog = ShowSettings(SettingPlace::Home);
    Tap(dialog.BtRate);
    Tap(dialog.BtFeedback);
    std::vector<std::string> urls = OpenedUrls();
    // Stops here on a wrong count, because the lines below index both entries. Addresses are kept
    // in tap order, rating first.
    ASSERT_EQ(urls.size(), 2u);
    // The package name is read from the settings, so the test follows the configuration instead of
    // repeating it.
    EXPECT_THAT(urls[0], HasSubstr("id=" + data.Settings().PackageName));
    EXPECT_THAT(urls[1], StartsWith("mailto:"));
    EXPECT_THAT(urls[1], HasSubstr("subject=PLAYER_FEEDBACK"));
    EXPECT_THAT(Events(), Contains("setting:click:rate"));
    EXPECT_THAT(Events(), Contains("setting:click:feedback"));
    EXPECT_TRUE(dialog.IsShown());
}

TEST_F(SettingsWorld, QuitGameOnHomeOpensTheQuitPrompt) {
    SettingDialog& dialog = ShowSettings(SettingPlace::Home);
    Tap(dialog.BtQuitGame);
    // Unlike the themes, which open over the menu, the quit prompt takes its place.
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_TRUE(Dialog<QuitDialog>().IsShown());
    EXPECT_THAT(Events(), Contains("setting:click:back"));
}

TEST_F(SettingsWorld, OpenerTakesThePlace) {
    // Open answers with an error text, empty on success. The argument selects the place, seen here
    // through the title.
    EXPECT_EQ(DialogOpeners::Open("SettingDialog", Scene(), {"chapter"}), "");
    EXPECT_EQ(Dialog<SettingDialog>().TextTitle->text, "Paused");
    // Opened while the chapter menu is still up: with no argument the place is home, and the title
    // has to change on the dialog already shown.
    EXPECT_EQ(DialogOpeners::Open("SettingDialog", Scene(), {}), "");
    EXPECT_EQ(Dialog<SettingDialog>().TextTitle->text, "Settings");
    // An unknown place must be reported and not quietly fall back to home.
    EXPECT_THAT(DialogOpeners::Open("SettingDialog", Scene(), {"shop"}), Not(IsEmpty()));
    EXPECT_EQ(DialogOpeners::Open("NetworkPanel", Scene(), {}), "");
    EXPECT_EQ(DialogOpeners::Open("TestDialog", Scene(), {}), "");
}

// --- the network panel ---------------------------------------------------------------------

TEST_F(SettingsWorld, OfflineRetriesRunOutAfterThree) {
    bool online = false;
    // The probe reads the local variable by reference, so a test can change the connection between
    // two taps.
    sdk.networkProbe = [&] { return online; };
    int loads = 0;
    NetworkPanel& panel = Dialog<NetworkPanel>();
    panel.InitNetworkPanel([&] { ++loads; });
    Run(1.0f);
    EXPECT_EQ(panel.TitleText->text, "Connection error");
    EXPECT_EQ(panel.RetryText->text, "Retry");
    EXPECT_EQ(panel.QuitText->text, "Quit");

    Tap(panel.RetryButton);
    Tap(panel.RetryButton);
    // Checked after two taps, to prove that the button goes with the third retry and not earlier.
    EXPECT_TRUE(Visible(panel.RetryButton));
    Tap(panel.RetryButton);
    EXPECT_FALSE(Visible(panel.RetryButton));
    EXPECT_TRUE(panel.IsShown());
    EXPECT_TRUE(Visible(panel.QuitButton));
    // Offline taps spend retries without running the waiting load.
    EXPECT_EQ(loads, 0);
    // One pause for the whole stay: failed retries neither resume nor pause again.
    EXPECT_THAT(Pauses(), ElementsAre(1));

    // Opened again, the retries are back.
    panel.InitNetworkPanel(nullptr);
    // The panel was still open when initialised again, this time with no load to wait for; that
    // alone must refill the retries.
    Run(1.0f);
    EXPECT_TRUE(Visible(panel.RetryButton));
    EXPECT_EQ(panel.clickCount, NetworkPanel::kRetries);
}

TEST_F(SettingsWorld, RetryOnlineRunsTheWaitingLoadAndCloses) {
    bool online = false;
    sdk.networkProbe = [&] { return online; };
    int loads = 0;
    NetworkPanel& panel = Dialog<NetworkPanel>();
    panel.InitNetworkPanel([&] { ++loads; });
    Run(1.0f);
    Tap(panel.RetryButton);
    online = true;
    Tap(panel.RetryButton);
    // The first tap was offline and only cost a retry; the load ran once, on the online tap.
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(panel.IsShown());
    EXPECT_THAT(Pauses(), ElementsAre(1, 0));
}

TEST_F(SettingsWorld, LoadFailingAgainKeepsThePanelAndThePause) {
    NetworkPanel& panel = Dialog<NetworkPanel>();
    // The load fails by opening the panel again from inside its own retry, replacing the waiting
    // load while it is still running. The panel must notice this and not close once the load
    // returns.
    panel.InitNetworkPanel([&] { panel.InitNetworkPanel(nullptr); });
    Run(1.0f);
    Tap(panel.RetryButton);
    EXPECT_TRUE(panel.IsShown());
    // Neither a resume nor a second pause may appear, or the game would run for a moment behind
    // the panel.
    EXPECT_THAT(Pauses(), ElementsAre(1));
}

// --- the developer test dialog ---------------------------------------------------------------

TEST_F(SettingsWorld, TestDialogMovesTheCursorOnlyForNumbers) {
    struct Case {
        const char* chapter;
        const char* level;
        int wantChapter;  // 0 = nothing happens
        int wantLevel;
    };
    // A chapter alone starts at level 1, so "3" gives 3/1. A level without a chapter does nothing,
    // "2b" is refused whole instead of being read as 2, and chapter 0 is below the first.
    const std::vector<Case> cases = {
        {"3", "", 3, 1}, {"4", "2", 4, 2},  {"", "2", 0, 0},
        {"x", "", 0, 0}, {"3", "2b", 0, 0}, {"0", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chapter) + "/" + c.level);
        Reenter();
        // Set anew for each case, since an accepted entry moves the cursor. 1/1 differs from the
        // accepted results 3/1 and 4/2, so a move is always noticeable.
        SetCursor(1, 1);
        TestDialog& dialog = Dialog<TestDialog>();
        dialog.Show();
        EXPECT_EQ(dialog.TextResVer->text, "ResVer:");
        dialog.ChapterEnterText->SetText(c.chapter);
        dialog.LevelEnterText->SetText(c.level);
        Tap(dialog.BtLevel);
        // An accepted entry also asks for the Start scene; a refused one leaves nothing to apply
        // and the plain screen stays.
        engine.Scenes().ApplyPending();
        if (c.wantChapter == 0) {
            EXPECT_EQ(data.CurrentChapter(), 1);
            EXPECT_EQ(data.CurrentLevel(), 1);
            EXPECT_EQ(engine.Scenes().CurrentName(), "Plain");
        } else {
            EXPECT_EQ(data.CurrentChapter(), c.wantChapter);
            EXPECT_EQ(data.CurrentLevel(), c.wantLevel);
            EXPECT_EQ(engine.Scenes().CurrentName(), "Start");
        }
    }
}

}  // namespace
}  // namespace manna
