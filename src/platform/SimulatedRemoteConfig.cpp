/*
 * Answers a fetch from the public settings as they stand at the call and delivers the answer
 * through the main thread queue. The callback lives in a slot shared with the queued task; whoever
 * takes it empties the slot first, so it cannot run twice.
 */
#include "platform/SimulatedRemoteConfig.h"

#include "platform/MainThreadQueue.h"

namespace manna {

SimulatedRemoteConfig::SimulatedRemoteConfig(EventJournal& journal, const Clock& clock,
                                             MainThreadQueue& queue)
    : JournalProvider(journal, clock, "remoteconfig"), queue_(queue) {}

SimulatedRemoteConfig::~SimulatedRemoteConfig() {
    if (pending_ && *pending_) {
        Done done = std::move(*pending_);
        *pending_ = nullptr;
        done(Fetched{Ending::Cancelled, nlohmann::json::object(), ""});
    }
}

void SimulatedRemoteConfig::Fetch(Done done) {
    Fetched fetched;
    if (fails) {
        fetched.error = "the simulated fetch fails";
    } else {
        fetched.ending = Ending::Done;
        // A copy, so later edits of values do not reach this fetch; anything but an object counts
        // as no values.
        fetched.values = values.is_object() ? values : nlohmann::json::object();
    }
    Record("fetch", {{"result", fails ? "failed" : "ok"}, {"keys", fetched.values.size()}});
    auto pending = std::make_shared<Done>(std::move(done));
    pending_ = pending;
    // Captures the slot and not this, so the task does not touch the object when it runs.
    queue_.Post([pending, fetched = std::move(fetched)]() mutable {
        if (*pending) {
            Done ended = std::move(*pending);
            *pending = nullptr;
            ended(std::move(fetched));
        }
    });
}

}  // namespace manna
