/*
 * Checks that a request to open an address reports its ending through the callback once, and not
 * from inside Open. The first test gives the system opener different program names, so the ending
 * follows from how that program exits or from its absence. The second uses the journal opener and
 * looks at a refused address and at an opener destroyed early. Queued endings reach the callback
 * when the test drains the main thread queue, so each check depends on whether Drain has run yet.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/JournalUrlOpener.h"
#include "platform/MainThreadQueue.h"
#include "platform/SystemUrlOpener.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

using Ending = UrlOpener::Ending;

// Drains the queue until the request has ended or a generous deadline passed.
std::optional<Ending> AwaitEnding(MainThreadQueue& queue, const std::optional<Ending>& ending) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The time limit turns an ending that does not come into a failed comparison with an empty
    // optional instead of a hung test.
    while (!ending && std::chrono::steady_clock::now() < deadline) {
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ending;
}

TEST(SystemUrlOpenerTest, TheOpenersExitStatusIsTheEnding) {
    struct Case {
        const char* program;
        Ending ending;
        int errors;
    };
    const Case cases[] = {
        {"true", Ending::Done, 0},
        {"false", Ending::Failed, 1},                 // the opener ran and failed
        {"manna-no-such-opener", Ending::Failed, 1},  // no opener on this desktop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        LogCapture log;
        MainThreadQueue queue;
        SystemUrlOpener opener(queue, c.program);
        std::optional<Ending> ending;
        int calls = 0;
        opener.Open("https://example.com/page", [&](Ending e) {
            ending = e;
            ++calls;
        });
        EXPECT_FALSE(ending) << "never inside Open";
        EXPECT_EQ(AwaitEnding(queue, ending), c.ending);
        // A second callback still waiting in the queue would run here and raise calls to 2.
        queue.Drain();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(opener.Pending(), 0u);
        EXPECT_EQ(log.Count("[UrlOpener:Open]"), c.errors);
    }
}

TEST(UrlOpenerTest, ARefusedAddressFailsLaterAndAGoneOpenerCancels) {
    LogCapture log;
    MainThreadQueue queue;
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    EventJournal journal{{}};
    std::vector<Ending> endings;
    auto opener = std::make_unique<JournalUrlOpener>(journal, clock, queue);
    opener->Open("file:///etc/passwd", [&](Ending e) { endings.push_back(e); });
    EXPECT_TRUE(endings.empty());
    queue.Drain();
    EXPECT_EQ(endings, std::vector<Ending>{Ending::Failed});
    EXPECT_TRUE(journal.Entries().empty());

    // Done was queued, but the opener went before the queue ran: cancelled, once.
    endings.clear();
    opener->Open("https://example.com", [&](Ending e) { endings.push_back(e); });
    opener.reset();
    // Checked before Drain, so the cancellation has to come from destroying the opener itself.
    EXPECT_EQ(endings, std::vector<Ending>{Ending::Cancelled});
    queue.Drain();
    EXPECT_EQ(endings.size(), 1u);
}

}  // namespace
}  // namespace manna
