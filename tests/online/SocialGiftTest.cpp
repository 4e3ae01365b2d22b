/*
 * Logs in through a simulated social network and checks what the gift makes of the answer:
 * diamonds and a reward dialog for a first login, only a tip for a later one, nothing for a
 * failure. A login has two steps, since gift.Login leaves a request pending and the test then lets
 * the network answer. Whether the gift was paid is kept in the player data and the first account's
 * id in the key-value store, and both outlast a logout. The last test leaves the game world out
 * and follows the session file through several SDK objects.
 */
#include "game/online/SocialGift.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/RewardDialog.h"
#include "game/core/TipsDialog.h"
#include "game/online/LinkoraDialog.h"
#include "platform/FileSystem.h"
#include "platform/SimulatedSocialSdk.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

// The social login with its gift over an empty screen; the simulated social network answers
// at once, as scripted.
class SocialGiftTest : public gametest::GameWorld {
protected:
    SocialGiftTest() { Load("Plain"); }

    // A login through the gift dialog's path, answered by the network as scripted.
    void Login(SimulatedSocialSdk::Outcome outcome) {
        social.Script(std::move(outcome));
        gift.Login(Scene(), SocialGift::kReceivedTipKey);
        // The request stays open until simulated time passes; advancing by the full sign-in length
        // delivers the scripted outcome.
        ASSERT_TRUE(social.Pending());
        social.Advance(social.signInLength);
        ASSERT_FALSE(social.Pending());
    }
    bool RewardShown() {
        // The dialog is looked up by its layout name, and one that is not in the scene counts as
        // not shown.
        Node* node = Scene().Find(RewardDialog::kLayout);
        return node && node->IsActiveSelf();
    }
    bool TipShown() {
        Node* node = Scene().Find(TipsDialog::kLayout);
        return node && node->IsActiveSelf();
    }
    // Needed between two logins in one test, or a dialog left from the first would pass for the
    // answer to the second.
    void HideDialogs() {
        for (const char* name : {RewardDialog::kLayout, TipsDialog::kLayout}) {
            if (Node* node = Scene().Find(name)) {
                node->SetActive(false);
            }
        }
    }

    // The order of these three matters: the manager takes the address of social, and the gift is
    // built from the manager.
    SimulatedSocialSdk social{journal, clock};
    SdkManager social_sdk{{&social, &analytics, nullptr, nullptr}, {&store, &clock}};
    SocialGift gift{social_sdk, data};
};

TEST_F(SocialGiftTest, TheFirstLoginPaysOnceAndItsAccountIsKept) {
    int before = data.Diamond();
    Login({true, "alice"});
    EXPECT_TRUE(RewardShown());
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(data.Diamond(), before + SocialGift::kGiftDiamonds);
    EXPECT_TRUE(data.LinkoraGoldReceived());
    EXPECT_EQ(store.GetString(SdkManager::KEY_THIRD_ID, ""), "alice");
    EXPECT_TRUE(gift.IsLoggedIn());

    // Another account on the same install: result 0, only the tip, the first id stays.
    HideDialogs();
    // Logging out ends the session but clears neither the paid mark nor the stored id, so the next
    // login counts as a later one.
    gift.Logout();
    EXPECT_FALSE(gift.IsLoggedIn());
    Login({true, "bob"});
    EXPECT_FALSE(RewardShown());
    ASSERT_TRUE(TipShown());
    EXPECT_TRUE(teststeps::AnyTextReads(*Scene().Find(TipsDialog::kLayout),
                                        "You have already received the reward"));
    EXPECT_EQ(data.Diamond(), before + SocialGift::kGiftDiamonds);
    EXPECT_EQ(store.GetString(SdkManager::KEY_THIRD_ID, ""), "alice");
}

TEST_F(SocialGiftTest, TheResultCodeAndTheGiftDecideBetweenRewardAndTip) {
    struct Case {
        const char* what;
        int code;
        bool giftBefore;
        bool paid;
    };
    // The reward needs both code 1 and a gift not yet paid. With code 0 and no gift paid the
    // player gets only the tip, and the gift still ends up marked as received.
    const Case cases[] = {
        {"first login, gift to come", 1, false, true},
        {"first login, gift already paid", 1, true, false},
        {"a later login, gift never paid", 0, false, false},
        {"a later login, gift paid", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HideDialogs();
        // Set anew for each case because OnLoginResult leaves the mark on.
        data.SetLinkoraGoldReceived(c.giftBefore);
        int before = data.Diamond();
        // Calling the result handler directly allows pairs the login path does not easily produce,
        // such as code 1 with the gift already paid.
        gift.OnLoginResult(Scene(), c.code, SocialGift::kReceivedTipMarkKey);
        EXPECT_EQ(RewardShown(), c.paid);
        EXPECT_EQ(TipShown(), !c.paid);
        EXPECT_EQ(data.Diamond() - before, c.paid ? SocialGift::kGiftDiamonds : 0);
        EXPECT_TRUE(data.LinkoraGoldReceived());
    }
}

TEST_F(SocialGiftTest, ACancelledOrFailedLoginShowsAndStoresNothing) {
    int before = data.Diamond();
    // Two kinds of failure run in a row: first a scripted refusal, then an approval that names no
    // user.
    Login({false, ""});
    gift.Login(Scene(), SocialGift::kReceivedTipKey);
    social.Approve("");  // the network answers without a user: a failure
    EXPECT_FALSE(social.Pending());
    EXPECT_FALSE(RewardShown());
    EXPECT_FALSE(TipShown());
    EXPECT_FALSE(data.LinkoraGoldReceived());
    // The key must be absent altogether; a stored empty string would not pass.
    EXPECT_EQ(store.Get(SdkManager::KEY_THIRD_ID), std::nullopt);
    EXPECT_EQ(data.Diamond(), before);
    EXPECT_FALSE(gift.IsLoggedIn());
}

TEST_F(SocialGiftTest, TheGiftDialogLogsInAndClosesAtOnce) {
    auto& dialog = Dialog<LinkoraDialog>();
    dialog.Show(true);
    EXPECT_TRUE(dialog.FirstLogin->IsActiveSelf());
    EXPECT_FALSE(dialog.Overwrite->IsActiveSelf());
    social.Script({true, "alice"});
    Run(1);
    Tap(dialog.BtLogin);
    // The dialog closes on the tap itself and does not wait for the answer, which is still pending
    // here.
    EXPECT_FALSE(dialog.IsShown());
    ASSERT_TRUE(social.Pending());
    social.Advance(social.signInLength);
    EXPECT_TRUE(RewardShown());
}

TEST(SocialSessionTest, TheLoginLastsAcrossStartsAndIdsStayOutOfTheJournal) {
    TempDir dir;
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    EventJournal journal{{}};
    std::filesystem::path session = dir / "social_session.json";
    {
        // The block destroys this SDK object, so the next one can learn of the login only from the
        // session file.
        SimulatedSocialSdk social{journal, clock};
        social.SetSessionFile(session);
        social.Script({true, "alice-1234"});
        social.Login({"email"}, nullptr);
        social.Advance(social.signInLength);
        EXPECT_TRUE(social.IsLoggedIn());
    }
    {
        SimulatedSocialSdk later{journal, clock};
        later.SetSessionFile(session);
        EXPECT_TRUE(later.IsLoggedIn());
        EXPECT_EQ(later.UserId(), "alice-1234");
        // The logout has to reach the file as well, because the next object reads its state from
        // there.
        later.Logout();
    }
    SimulatedSocialSdk again{journal, clock};
    again.SetSessionFile(session);
    EXPECT_FALSE(again.IsLoggedIn());
    // The SDK objects so far share this journal, so the search covers what any of them recorded.
    // Looking for "alice" also catches a shortened id.
    for (const auto& e : journal.Entries()) {
        EXPECT_EQ(e.params.dump().find("alice"), std::string::npos) << e.name;
    }
    // A damaged session file logs nobody in.
    LogCapture log;
    ASSERT_TRUE(FileSystem::WriteFileAtomic(session, "{not json"));
    SimulatedSocialSdk damaged{journal, clock};
    damaged.SetSessionFile(session);
    EXPECT_FALSE(damaged.IsLoggedIn());
}

}  // namespace
}  // namespace manna
