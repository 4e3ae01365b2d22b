// Service keys, tokens and ad unit ids never reach the log: a whole session at the most
// verbose level, with distinctive fake values in the configuration.
#include <gtest/gtest.h>

#include <fstream>

#include "app/App.h"
#include "engine/Engine.h"
#include "game/core/DataManager.h"
#include "game/core/SdkManager.h"
#include "game/core/VideoType.h"
#include "platform/SimulatedAdSdk.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

// CanaryConfig picks these by index, so their order matters. Each must have at least 8 characters,
// or the search at the end would have no piece of it to look for.
const std::vector<std::string> kCanaries = {
    "Zq7XkP2mWv9RtL4nHs",
    "jY3uBn8cKx5wQe1r",
    // An ad SDK key is 86 letters, digits and '_'.
    "Gm4_Tz9Vb2Lp7Dq0" + std::string(70, 'y'),
    "c4a7e1f09b3d5a62",
    "9e8d7c6b5a493827",
    "0f1e2d3c4b5a6978",
    "Rk2Wm9Xa7Jp4",
    "Hv6Ng3Qz8Uc1Fo",
};

std::string CanaryConfig() {
    // This object is stored as text inside the outer one, so its value also passes through a
    // second round of JSON quoting and parsing.
    nlohmann::json events = {{"LOGIN_2", kCanaries[6]}, {"REWARD_REVENUE_1", kCanaries[6]}};
    nlohmann::json config = {
        {"AnalyticsKey", kCanaries[0]},
        {"AttributionKey", kCanaries[1]},
        {"IsDebug", true},
        {"AdSdkKey", kCanaries[2]},
        {"RewardedAdUnitId", kCanaries[3]},
        {"InterAdUnitId", kCanaries[4]},
        {"BannerAdUnitId", kCanaries[5]},
        {"AttributionEvents", events.dump()},
        {"CloudEnabled", true},
        {"SomethingElse", kCanaries[7]},
    };
    return config.dump();
}

TEST(SdkSecretsTest, NoLogLineHoldsAPieceOfAnySecret) {
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // App reads it.
    std::ofstream(dir.Path() / "sdk_config.json") << CanaryConfig();
    LogCapture log;
    LogLevel level = Log::Level();
    // Raised before the App exists and put back only after its scope has ended, so start and
    // shutdown are captured at Debug as well.
    Log::SetLevel(LogLevel::Debug);
    {
        AppOptions options;
        options.headless = true;
        options.audio = false;
        options.dataDir = dir.Path() / "data";
        options.seed = 1;
        options.scripted = true;
        options.sdkConfigFile = dir.Path() / "sdk_config.json";
        App app(options);
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        // Proves that the configuration was really loaded. Otherwise the search could pass simply
        // because no secret ever entered the program.
        ASSERT_EQ(SdkManager::instance->adSdkKey, kCanaries[2]);
        auto frames = [&](float seconds) {
            // Steps of a sixtieth of a second: frames(2) makes 120 of them.
            for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
                app.GetEngine().Step(1.0f / 60.0f);
            }
        };
        frames(2);
        app.Ads().Script(SimulatedAdSdk::Outcome::Reward, 1);
        EXPECT_TRUE(DataManager::instance->ShowRewardVideo(VideoType::Shop));
        frames(7);
        app.Ads().Script(SimulatedAdSdk::Outcome::Fail, 1);
        DataManager::instance->ShowAdInterstitial(nullptr, nullptr, "chaping");
        frames(2);
        DataManager::instance->ShowAdInterstitial(nullptr, nullptr, "chaping");
        DataManager::instance->ShowBanner();
        frames(7);
    }
    Log::SetLevel(level);

    auto lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    for (const std::string& secret : kCanaries) {
        // Slides a window of 8 characters over the secret, so a shortened or partly masked value
        // is found too. A secret of 18 characters gives 11 pieces. Adding to i, instead of
        // subtracting from the unsigned size, avoids wrapping below zero.
        for (size_t i = 0; i + 8 <= secret.size(); ++i) {
            std::string piece = secret.substr(i, 8);
            for (const auto& line : lines) {
                ASSERT_EQ(line.text.find(piece), std::string::npos)
                    << "'" << piece << "' of a secret in: " << line.text;
            }
        }
    }
}

}  // namespace
}  // namespace manna
