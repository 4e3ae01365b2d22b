/*
 * Checks how CloudPlayerRecord makes and updates a player's record under uc_users/ and the user's
 * id, with simulated SDKs, an in-memory store and a fake clock. StartGame() signs in through
 * LocalCloudAuth, whose callback hands the user to the record; draining the queue then completes
 * the sign-in and the read that decides what is written. SdkManager is the shared state: it holds
 * the switches, the uid and the push token, and progress saved through it reaches the record's
 * database. The tests look at the database, the event journal and the captured log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "game/core/SdkManager.h"
#include "game/online/CloudPlayerRecord.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/LocalCloudAuth.h"
#include "platform/MainThreadQueue.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SimulatedAnalyticsSdk.h"
#include "platform/SimulatedCloudAnalytics.h"
#include "platform/SimulatedCloudDatabase.h"
#include "platform/SimulatedSocialSdk.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The social SDK with a login the test switches.
class LoggedInSocial : public SimulatedSocialSdk {
public:
    using SimulatedSocialSdk::SimulatedSocialSdk;
    // Replaces the simulated SDK's own login state, so a test can flip it between two saves.
    bool IsLoggedIn() const override { return loggedIn; }
    bool loggedIn = false;
};

class CloudPlayerRecordTest : public ::testing::Test {
protected:
    CloudPlayerRecordTest() {
        // Everything is switched on here; a test turns off just the gate it wants to look at.
        sdk.isCloudInited = true;
        sdk.CloudDbEnabled = true;
        sdk.CloudDataEnabled = true;
        sdk.CloudEventEnabled = true;
    }

    // One start of the game: a sign-in with the install's user, then the record work.
    void StartGame() {
        // The sdk object outlives StartGame(), so what a new process would not have yet is cleared
        // by hand. The store, the database and the user file stay, as they would after a restart.
        sdk.uid.clear();
        sdk.pushToken.clear();
        record = std::make_unique<CloudPlayerRecord>(sdk, store, Device());
        auth = std::make_unique<LocalCloudAuth>(queue, dir / "cloud_user.json");
        // Set before the sign-in starts, since this callback is how the record learns of the user.
        auth->onAuthStateChanged = [this](const CloudAuth::User& user) {
            record->AuthStateChanged(user);
        };
        record->SignInAnonymously(*auth, db);
        queue.Drain();  // the sign-in
        queue.Drain();  // the record's read
    }
    static CloudPlayerRecord::Device Device() {
        CloudPlayerRecord::Device device;
        device.appVersion = "1.0.0";
        device.appID = "app.manna";
        device.deviceID = "machine-id-0123456789";
        device.platform = "Linux";
        return device;
    }
    // Null when nothing is stored for the current user. It goes by sdk.uid, so it is of use only
    // after a sign-in.
    nlohmann::json Record() const { return db.At("uc_users/" + sdk.uid); }
    // The backend is part of the filter because one login is journalled once per backend; the name
    // alone would count it more than once.
    std::vector<EventJournal::Entry> Named(const std::string& backend,
                                           const std::string& name) const {
        std::vector<EventJournal::Entry> found;
        for (const auto& e : journal.Entries()) {
            if (e.backend == backend && e.name == name) {
                found.push_back(e);
            }
        }
        return found;
    }

    LogCapture log;
    TempDir dir;
    MainThreadQueue queue;
    MemoryKeyValueStore store;
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    EventJournal journal{{}};
    LoggedInSocial social{journal, clock};
    SimulatedAnalyticsSdk analytics{journal, clock};
    SimulatedCloudAnalytics cloud{journal, clock};
    SdkManager sdk{{&social, &analytics, &cloud, nullptr}, {&store, &clock}};
    SimulatedCloudDatabase db{journal, clock, queue, {}};
    // These two come last so that they are destroyed before the sdk, store, queue and database
    // they work on. auth goes first of all, as its callback uses record.
    std::unique_ptr<CloudPlayerRecord> record;
    std::unique_ptr<LocalCloudAuth> auth;
};

TEST_F(CloudPlayerRecordTest, TheRecordIsMadeOnceAndTouchedAtEveryLaterSignIn) {
    StartGame();
    ASSERT_TRUE(LocalCloudAuth::IsUserId(sdk.uid));
    EXPECT_EQ(store.GetString(SdkManager::KEY_CLOUDAUTH_ID), sdk.uid);
    const std::string uid = sdk.uid;
    // The fake clock was not advanced, so reading it after the start still gives the second in
    // which the record was made.
    const int64_t first = clock.UnixSeconds();
    EXPECT_EQ(Record(),
              (nlohmann::json{
                  {"regTime", first}, {"lastLoginTime", first}, {"token", ""}, {"afid", ""}}));
    // One login event per backend, its time the record's registration time; the ids masked.
    auto logins = Named("cloud", "login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].params["loginTime"], std::to_string(first));
    EXPECT_EQ(logins[0].params["appID"], "app.manna");
    EXPECT_EQ(logins[0].params["androidID"], "unknown");
    // An id keeps its first three characters: machine-id-0123456789 is journalled as mac***.
    EXPECT_EQ(logins[0].params["uid"], uid.substr(0, 3) + "***");
    EXPECT_EQ(logins[0].params["deviceID"], "mac***");
    // Looks at the entries of every backend, not just at the login events checked above.
    for (const auto& e : journal.Entries()) {
        EXPECT_THAT(EventJournal::ToLine(e), Not(HasSubstr(uid)));
    }

    // The next start: the same user, a new login time, the registration time kept.
    clock.Advance(3600);
    StartGame();
    EXPECT_EQ(sdk.uid, uid);
    EXPECT_EQ(Record()["regTime"], first);
    // The record was made at 1798016400, so regTime stays there and lastLoginTime moves to
    // 1798020000.
    EXPECT_EQ(Record()["lastLoginTime"], first + 3600);
    EXPECT_EQ(Named("cloud", "login").size(), 2u);
}

TEST_F(CloudPlayerRecordTest, APushTokenStoredLaterJoinsTheRecordAtTheNextSignIn) {
    StartGame();
    EXPECT_EQ(Record()["token"], "");
    record->OnTokenReceived("push-token-abcdefghijkl");
    EXPECT_EQ(store.GetString(SdkManager::KEY_PUSH_TOKEN), "push-token-abcdefghijkl");
    EXPECT_EQ(log.Count("push-token-abcdefghijkl"), 0);

    StartGame();  // this process has no token of its own yet
    // StartGame() cleared sdk.pushToken, so the value can only have come from KEY_PUSH_TOKEN in
    // the store. It fills the token that was empty until now.
    EXPECT_EQ(Record()["token"], "push-token-abcdefghijkl");
    for (const auto& e : journal.Entries()) {
        EXPECT_THAT(EventJournal::ToLine(e), Not(HasSubstr("push-token-abcdefghijkl")));
    }
    // A record that has a token keeps it.
    record->OnTokenReceived("another-token-0000000");
    StartGame();
    EXPECT_EQ(Record()["token"], "push-token-abcdefghijkl");
}

TEST_F(CloudPlayerRecordTest, TheSwitchesGateTheEventAndTheRecord) {
    sdk.CloudEventEnabled = false;
    StartGame();
    EXPECT_TRUE(Named("cloud", "login").empty());
    // CloudEventEnabled holds back the login for the analytics SDK too, not just the one for the
    // cloud.
    EXPECT_TRUE(Named("analytics", "login").empty());
    EXPECT_TRUE(Record().is_object());  // still made

    TempDir other;
    for (auto off : {&SdkManager::CloudDbEnabled, &SdkManager::CloudDataEnabled}) {
        SimulatedCloudDatabase fresh(journal, clock, queue, {});
        // Both are set again in each turn; otherwise the second turn would inherit the switch that
        // the first one turned off.
        sdk.CloudDbEnabled = sdk.CloudDataEnabled = true;
        sdk.*off = false;
        CloudPlayerRecord second(sdk, store, Device());
        LocalCloudAuth otherAuth(queue, other / "cloud_user.json");
        second.SignInAnonymously(otherAuth, fresh);
        queue.Drain();
        queue.Drain();
        EXPECT_TRUE(fresh.At("uc_users/" + sdk.uid).is_null());
    }
}

TEST_F(CloudPlayerRecordTest, AFailedReadWritesNothingInThisRun) {
    // After a failed read it is unknown whether a record exists, and making a new one could
    // replace the registration time of an old one.
    db.readFails = true;
    StartGame();
    EXPECT_TRUE(Record().is_null());
    EXPECT_EQ(log.Count("nothing is written in this run"), 1);
}

TEST_F(CloudPlayerRecordTest, ProgressIsMirroredOnlyWhileSociallyLoggedIn) {
    StartGame();
    // The cloud switches are all on here, so only the missing social login keeps this value out of
    // the record.
    sdk.SavePlayerData("Diamond", 70);
    EXPECT_FALSE(Record().contains("Diamond"));

    social.loggedIn = true;
    sdk.SavePlayerData("Diamond", 80);
    sdk.SavePlayerData("CurrentNickName", "Ruth");
    // No drain is needed: the simulated database shows a write as soon as it is made.
    EXPECT_EQ(Record()["Diamond"], 80);
    EXPECT_EQ(Record()["CurrentNickName"], "Ruth");

    // One gate is closed at a time: 90 is saved with the data switch off, 95 with the cloud not
    // started, and the record stays at 80 both times.
    sdk.CloudDataEnabled = false;
    sdk.SavePlayerData("Diamond", 90);
    EXPECT_EQ(Record()["Diamond"], 80);
    sdk.CloudDataEnabled = true;
    sdk.isCloudInited = false;
    sdk.SavePlayerData("Diamond", 95);
    EXPECT_EQ(Record()["Diamond"], 80);
    sdk.isCloudInited = true;
    // All gates are open again, so the refusal is due to the key alone, which must not climb out
    // of the player's own record.
    sdk.SavePlayerData("../Diamond", 1);
    EXPECT_EQ(log.Count("refused the key"), 1);

    // Once the record is gone (the game ends) nothing more is written.
    record.reset();
    // The SdkManager outlives the record here, so this save must find no way to the database and
    // leave the 80 in place.
    sdk.SavePlayerData("Diamond", 99);
    EXPECT_EQ(db.At("uc_users/" + store.GetString(SdkManager::KEY_CLOUDAUTH_ID))["Diamond"], 80);
}

TEST_F(CloudPlayerRecordTest, OnlyTheFirstSocialLoginOfTheInstallCounts) {
    std::vector<int> results;
    // The first id gives 1 and is stored under KEY_THIRD_ID. From then on the answer is 0, even
    // when social-first itself comes again.
    sdk.CheckLoginUserId("social-first", [&](int r) { results.push_back(r); });
    sdk.CheckLoginUserId("social-second", [&](int r) { results.push_back(r); });
    sdk.CheckLoginUserId("social-first", [&](int r) { results.push_back(r); });
    EXPECT_EQ(results, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(store.GetString(SdkManager::KEY_THIRD_ID), "social-first");
}

}  // namespace
}  // namespace manna
