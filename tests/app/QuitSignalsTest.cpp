// SIGTERM and SIGINT end the game as closing its window does: the loop stops, the App shuts
// down in order and the store keeps what was not flushed yet.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

#include "app/App.h"
#include "app/AppScenarioHost.h"
#include "app/QuitSignals.h"
#include "engine/ScenarioRunner.h"
#include "platform/FakeClock.h"
#include "platform/KeyValueStore.h"
#include "platform/SqliteKeyValueStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

// Sends signal to this process after a while, from another thread.
std::thread SignalLater(int signal) {
    return std::thread([signal] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(getpid(), signal);
    });
}

TEST(QuitSignalsTest, TheMainLoopEndsInOrderAndTheStoreKeepsWhatWasPending) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::SetStderr(false);
            QuitSignals::Install();
            AppOptions options;
            options.headless = true;
            options.audio = false;
            options.dataDir = dir.Path();
            options.seed = 1;
            int status = 0;
            {
                App app(options);
                std::string error;
                if (!app.Start(error)) {
                    _exit(100);
                }
                app.Store().SetInt("Pending", 7);  // written by the orderly shutdown only
                std::thread sender = SignalLater(signal);
                status = app.Run();
                sender.join();
            }
            _exit(status);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        LogCapture log;
        EXPECT_EQ(SqliteKeyValueStore::OpenReadOnly(dir / App::kStoreFile)->GetInt("Pending"), 7);
    }
}

TEST(QuitSignalsTest, AHeadlessRunStopsBetweenFrames) {
    LogCapture log;
    QuitSignals::Install();
    AppScenarioHost host("");
    std::ostringstream out;
    ScenarioRunner runner(host, out);
    std::thread sender = SignalLater(SIGTERM);
    // A day of frames would take minutes; the signal ends the wait at the next frame.
    const ScenarioResult result = runner.RunText(
        "launch\n"
        "wait 86400\n"
        "kv-set After int 1\n");
    sender.join();
    EXPECT_EQ(QuitSignals::ExitStatus(), 128 + SIGTERM);
    EXPECT_EQ(result.message, "line 2: stopped: the process was asked to quit");
    EXPECT_FALSE(host.GetKv("After").has_value());
    QuitSignals::Reset();
}

}  // namespace
}  // namespace manna
