/*
 * Checks how log lines are filtered, delivered to sinks and files and kept under concurrent
 * writers, and how queued work moves from posting threads to the one that drains it. The level,
 * sinks and open file belong to the whole process, so tests that change them set them back or
 * close them. A LogCapture collects the lines logged while it lives, and the queue tests use one
 * to count reported exceptions.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

TEST(Log, TheEnvironmentNamesTheLevelOrTheFallbackHolds) {
    struct Case {
        const char* value;  // null: unset
        LogLevel level;
    };
    // "ERROR" shows that case does not matter, and "loud" that an unknown name gives the fallback,
    // just as an unset variable does.
    const Case cases[] = {{nullptr, LogLevel::Warn},
                          {"debug", LogLevel::Debug},
                          {"ERROR", LogLevel::Error},
                          {"loud", LogLevel::Warn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value) {
            setenv(Log::kLevelVariable, c.value, 1);
        } else {
            unsetenv(Log::kLevelVariable);
        }
        Log::SetLevelFromEnvironment(LogLevel::Warn);
        EXPECT_EQ(Log::Level(), c.level);
    }
    // Both the variable and the level outlive this test, so neither may keep the last case's
    // value.
    unsetenv(Log::kLevelVariable);
    Log::SetLevel(LogLevel::Info);
}

TEST(Log, LinesReachSinksAndFileAboveTheLevel) {
    TempDir dir;
    const auto file = dir / "manna.log";
    ASSERT_TRUE(Log::OpenFile(file));
    {
        LogCapture log;
        Log::SetLevel(LogLevel::Info);
        Log::Debug("Test:Level", "dropped");
        Log::Info("Test:Level", "kept");
        Log::Error("KeyValueStore:Open", "database damaged");
        // The threshold applies from the next call on, so the warning below is dropped while the
        // earlier Info line stays.
        Log::SetLevel(LogLevel::Error);
        Log::Warn("Test:Level", "dropped too");
        Log::SetLevel(LogLevel::Info);

        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].level, LogLevel::Info);
        EXPECT_EQ(lines[0].text, "[Test:Level] kept");
        EXPECT_EQ(lines[1].text, "[KeyValueStore:Open] database damaged");
    }
    // Closed before the file is read, and before the directory holding it goes away.
    Log::CloseFile();
    EXPECT_EQ(FileSystem::ReadFile(file),
              "[Test:Level] kept\n[KeyValueStore:Open] database damaged\n");
}

TEST(Log, AnOversizedFileIsSetAsideAtOpen) {
    TempDir dir;
    const auto file = dir / "manna.log";
    // One byte over the limit. The old content must move whole to "manna.log.1", leaving only the
    // new line in the file.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(file, std::string(Log::kMaxFileBytes + 1, 'x')));
    ASSERT_TRUE(Log::OpenFile(file));
    Log::SetStderr(false);
    Log::Info("Test:Rotate", "fresh");
    Log::SetStderr(true);
    Log::CloseFile();
    EXPECT_EQ(FileSystem::ReadFile(file), "[Test:Rotate] fresh\n");
    EXPECT_EQ(std::filesystem::file_size(dir / "manna.log.1"), Log::kMaxFileBytes + 1);
}

TEST(Log, SinksMayLogAndRemovalStopsDelivery) {
    LogCapture log;
    int calls = 0;
    const int id = Log::AddSink([&calls](LogLevel, const std::string& line) {
        ++calls;
        // The echo starts with "[Inner", so it does not match and the recursion ends after one
        // step.
        if (line.find("[Outer") == 0) {
            Log::Info("Inner:Echo", "from a sink");  // re-entrant logging must not deadlock
        }
    });
    Log::Info("Outer:Op", "one");
    // The sink holds a reference to the local counter, so it must be gone before the test returns.
    Log::RemoveSink(id);
    Log::Info("Outer:Op", "two");
    EXPECT_EQ(calls, 2);  // "one" and the echo
    // The capture still gets the line logged after the removal: "one", the echo and "two".
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(Log, ConcurrentWritersLoseNoLine) {
    LogCapture log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 250; ++i) {
                Log::Info("Test:Threads", std::to_string(t) + ":" + std::to_string(i));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // 4 threads with 250 lines each.
    EXPECT_EQ(log.Lines().size(), 1000u);
}

TEST(MainThreadQueue, DrainRunsWhatWasQueuedOnTheCallingThread) {
    MainThreadQueue queue;
    // Atomic because the posts that trigger it come from four threads at once.
    std::atomic<int> wakeups{0};
    queue.SetWakeup([&wakeups] { ++wakeups; });
    const auto mainThread = std::this_thread::get_id();

    std::vector<std::thread> posters;
    std::atomic<int> ran{0};
    // A plain bool is enough: only the queued work touches it, and that runs one item at a time
    // inside Drain.
    bool allOnMain = true;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                queue.Post([&] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    ++ran;
                });
            }
        });
    }
    for (auto& thread : posters) {
        thread.join();
    }
    // One wakeup per post, 4 times 100, all counted before anything is drained.
    EXPECT_EQ(wakeups, 400);
    EXPECT_EQ(ran, 0);  // nothing runs before Drain
    EXPECT_TRUE(queue.HasPending());
    EXPECT_EQ(queue.Drain(), 400u);
    EXPECT_EQ(ran, 400);
    EXPECT_TRUE(allOnMain);
    EXPECT_FALSE(queue.HasPending());
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForNextDrain) {
    LogCapture log;
    MainThreadQueue queue;
    std::vector<std::string> order;
    queue.Post([&] {
        order.push_back("first");
        queue.Post([&] { order.push_back("re-posted"); });
    });
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { order.push_back("after throw"); });

    // The item that throws counts as run and does not stop the one behind it. The item posted
    // during the drain is left out; otherwise work that posts itself again could keep a drain from
    // ever returning.
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "after throw"}));
    // The exception ends up as one error line instead of leaving Drain.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order.back(), "re-posted");
}

}  // namespace
}  // namespace manna
