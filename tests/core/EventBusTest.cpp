/*
 * Sends events through the three event buses and compares which listeners were called, in what
 * order and with what values. Recorders append to one log shared through the fixture, so the order
 * of its entries is the order of the calls, across all recorders. The buses are singletons that
 * outlive a test, so the fixture empties them after each one. Besides plain delivery, the tests
 * change the listener list in the middle of a send, throw from a listener, and end the scope or
 * subscription that a registration belongs to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Lifetime.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/EventManager.h"
#include "game/core/FaithEventManager.h"

namespace manna {
namespace {

using ::testing::ElementsAre;

// A listener object that records its calls under a label and can act during dispatch.
struct Recorder {
    std::string label;
    // Points at the fixture's log. Both handlers dereference it unchecked, so it must be set
    // before the first event arrives.
    std::vector<std::string>* log = nullptr;
    std::function<void()> during;

    void OnEvent(int key, EventPayload* param) {
        // Diamond sent by recorder a's bus without values gives "a:201:0". A null payload and an
        // empty one both read as size 0, so the log does not tell them apart.
        log->push_back(label + ":" + std::to_string(key) + ":" +
                       std::to_string(param ? param->size() : 0));
        // Runs after the call is logged, so the entry is there even if the hook throws or removes
        // this recorder.
        if (during) {
            during();
        }
    }
    // Gives a listener with the same object but another method, to show that equality looks at
    // both.
    void Other(int, EventPayload*) { log->push_back(label + ":other"); }
    // Binds afresh on each call. Removing with a new listener still works because listeners
    // compare by object and method, not by identity.
    EventListener Listener() { return EventListener::Bind(this, &Recorder::OnEvent); }
};

class EventBusTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The recorders die with the fixture, right after this. A registration left on a bus would
        // point a later test at a destroyed object.
        EnumEventSystem::Instance().Clear();
        EventManager::Instance().Clear();
        FaithEventManager::Instance().Clear();
    }
    std::vector<std::string> log;
    Recorder a{"a", &log, {}};
    Recorder b{"b", &log, {}};
    Recorder c{"c", &log, {}};
};

TEST_F(EventBusTest, ListenersAreEqualByObjectAndMethod) {
    EXPECT_EQ(a.Listener(), a.Listener());
    EXPECT_FALSE(a.Listener() == b.Listener());
    EXPECT_FALSE(a.Listener() == EventListener::Bind(&a, &Recorder::Other));

    EXPECT_TRUE(EnumEventSystem::RegisterEvent(EnumEvent::Prop, a.Listener()));
    EXPECT_FALSE(EnumEventSystem::RegisterEvent(EnumEvent::Prop, a.Listener()));  // no duplicate
    EnumEventSystem::UnRegisterEvent(EnumEvent::Prop, a.Listener());  // a fresh, equal listener
    // The count is asked for by raw number: 200 is EnumEvent::Prop, the same number that OnEvent
    // logs.
    EXPECT_EQ(EnumEventSystem::Instance().ListenerCount(200), 0u);
    // The emptied list stays: sending still reports true, and nothing is called.
    EXPECT_TRUE(EnumEventSystem::SendEvent(EnumEvent::Prop));
    EXPECT_TRUE(log.empty());
    // Never registered, or unregistering what is not there: false / nothing.
    EXPECT_FALSE(EnumEventSystem::SendEvent(EnumEvent::Diamond));
    // Nothing is asserted about this call; it has to return without throwing although Collect has
    // no listeners.
    EnumEventSystem::UnRegisterEvent(EnumEvent::Collect, b.Listener());
}

TEST_F(EventBusTest, DispatchSurvivesSelfRemovalAndReachesListenersAddedDuringIt) {
    EnumEventSystem::RegisterEvent(EnumEvent::Diamond, a.Listener());
    EnumEventSystem::RegisterEvent(EnumEvent::Diamond, b.Listener());
    EnumEventSystem::RegisterEvent(EnumEvent::Diamond, c.Listener());
    // b leaves the list while the bus is walking it. c moves up into b's place, so a walk that
    // simply stepped on to the next index would skip c.
    b.during = [&] {
        EnumEventSystem::UnRegisterEvent(EnumEvent::Diamond, b.Listener());
        b.during = nullptr;
    };
    a.during = [&] {
        // The bus keeps pointing at this recorder after the lambda returns, so it cannot be a
        // plain local. As a static it also outlives the fixture, which is why its log is assigned
        // separately, to the current test's one.
        static Recorder late{"late", nullptr, {}};
        late.log = &log;
        EnumEventSystem::RegisterEvent(EnumEvent::Diamond, late.Listener());
        // Makes the hook run once; the second send would otherwise try to register late again.
        a.during = nullptr;
    };
    EXPECT_TRUE(EnumEventSystem::SendEvent(EnumEvent::Diamond));
    // The list goes from a, b, c to a, b, c, late during a's call, and to a, c, late during b's.
    // The same send still reaches c and then late.
    EXPECT_THAT(log, ElementsAre("a:201:0", "b:201:0", "c:201:0", "late:201:0"));
    log.clear();
    EnumEventSystem::SendEvent(EnumEvent::Diamond);
    EXPECT_THAT(log, ElementsAre("a:201:0", "c:201:0", "late:201:0"));
}

TEST_F(EventBusTest, PayloadsAreBoxedAndSharedByOneSend) {
    std::vector<EventPayload*> seen;
    struct Reader {
        std::vector<EventPayload*>* seen;
        // Keeps the address alone. It is compared after the send but never dereferenced, since the
        // payload need not live that long.
        void OnEvent(int, EventPayload* p) { seen->push_back(p); }
    } r1{&seen}, r2{&seen};
    EnumEventSystem::RegisterEvent(EnumEvent::PlayPause,
                                   EventListener::Bind(&r1, &Reader::OnEvent));
    EnumEventSystem::RegisterEvent(EnumEvent::PlayPause,
                                   EventListener::Bind(&r2, &Reader::OnEvent));

    EnumEventSystem::SendEvent(EnumEvent::PlayPause, 5);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);

    struct Rank {
        int score;
    } rank{42};
    seen.clear();
    struct Checker {
        Rank* rank;
        void OnEvent(int, EventPayload* p) {
            // ASSERT_EQ leaves OnEvent, not the test, and so keeps the reads below from running on
            // a payload of the wrong size.
            ASSERT_EQ(p->size(), 6u);
            EXPECT_EQ(PayloadValue<int>(p, 0), 5);
            EXPECT_TRUE(PayloadValue<bool>(p, 1));
            EXPECT_FLOAT_EQ(PayloadValue<float>(p, 2), 1.5f);
            EXPECT_EQ(PayloadValue<std::string>(p, 3), "text");
            EXPECT_THAT(PayloadValue<std::vector<int>>(p, 4), ElementsAre(1, 2));
            // The pointer itself is boxed, so the listener gets the sender's object and not a copy
            // of it.
            EXPECT_EQ(PayloadValue<Rank*>(p, 5), rank);
            EXPECT_EQ(PayloadValue<int>(p, 3, -1), -1);  // wrong type: the fallback
            EXPECT_EQ(PayloadValue<int>(p, 9, -2), -2);  // absent
        }
    } checker{&rank};
    FaithEventManager::RegisterEvent(FaithEventEnum::FaithTask,
                                     EventListener::Bind(&checker, &Checker::OnEvent));
    // The text is wrapped in std::string on purpose: a bare literal would be boxed as const char*
    // and no longer match a read as std::string.
    FaithEventManager::SendEvent(
        FaithEventEnum::FaithTask,
        EventPayload{5, true, 1.5f, std::string("text"), std::vector<int>{1, 2}, &rank});
}

TEST_F(EventBusTest, SendOneIntDeliversExactlyThatElement) {
    struct Reader {
        EventPayload copy;
        // Copies the elements out, because the checks run after the send has returned.
        void OnEvent(int, EventPayload* p) { copy = *p; }
    } r;
    EventManager::RegisterEvent(EventEnum::AdsPlay, EventListener::Bind(&r, &Reader::OnEvent));
    EventManager::SendEvent(EventEnum::AdsPlay, 5);
    ASSERT_EQ(r.copy.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(r.copy[0]), 5);
    // Buses are separate: the same number on another bus reaches nobody.
    EXPECT_FALSE(EnumEventSystem::SendEvent(3));
}

TEST_F(EventBusTest, AFailingListenerStopsTheSendAndReachesTheSender) {
    a.during = [] { throw std::runtime_error("listener failed"); };
    EnumEventSystem::RegisterEvent(EnumEvent::Prop, a.Listener());
    EnumEventSystem::RegisterEvent(EnumEvent::Prop, b.Listener());
    EXPECT_THROW(EnumEventSystem::SendEvent(EnumEvent::Prop), std::runtime_error);
    // a's entry was logged before its hook threw; b, registered after a, is not called at all.
    EXPECT_THAT(log, ElementsAre("a:200:0"));
}

TEST_F(EventBusTest, ListenersOfAGoneOwnerAreDroppedNotCalled) {
    auto scope = std::make_unique<ActionScope>();
    // The listener belongs to the scope, while recorder a itself stays alive. A wrong call would
    // therefore show up as an entry in the log.
    EnumEventSystem::RegisterEvent(EnumEvent::Prop, a.Listener().OwnedBy(*scope));
    EnumEventSystem::RegisterEvent(EnumEvent::Prop, b.Listener());
    scope.reset();
    EnumEventSystem::SendEvent(EnumEvent::Prop);
    EXPECT_THAT(log, ElementsAre("b:200:0"));
    EXPECT_EQ(EnumEventSystem::Instance().ListenerCount(200), 1u);
}

}  // namespace
}  // namespace manna

namespace manna {
namespace {

TEST_F(EventBusTest, ADeadListenerNeverRefusesANewObjectAtItsAddress) {
    // An object destroyed without unregistering leaves its listener behind, owned by a scope
    // that is gone; the next object at the same address registers and hears the events.
    auto scope = std::make_unique<ActionScope>();
    EXPECT_TRUE(EnumEventSystem::RegisterEvent(EnumEvent::Prop, a.Listener().OwnedBy(*scope)));
    scope.reset();
    ActionScope next;
    // Binding a again gives an equal listener, which would be refused as a duplicate if the first
    // one still counted.
    EXPECT_TRUE(EnumEventSystem::RegisterEvent(EnumEvent::Prop, a.Listener().OwnedBy(next)));
    EXPECT_EQ(EnumEventSystem::Instance().ListenerCount(200), 1u) << "the dead one is dropped";
    EnumEventSystem::SendEvent(EnumEvent::Prop);
    EXPECT_THAT(log, ElementsAre("a:200:0"));
}

TEST_F(EventBusTest, ASubscriptionEndsWithItsHolderExactlyOnce) {
    {
        Subscription sub = EnumEventSystem::Subscribe(EnumEvent::Diamond, a.Listener());
        EXPECT_TRUE(sub.Active());
        // A second, equal registration is refused and its subscription holds nothing.
        Subscription twice = EnumEventSystem::Subscribe(EnumEvent::Diamond, a.Listener());
        EXPECT_FALSE(twice.Active());
        Subscription moved = std::move(sub);
        // The registration has passed to moved. If sub still held it too, it would be removed
        // twice.
        EXPECT_FALSE(sub.Active());
        EnumEventSystem::SendEvent(EnumEvent::Diamond);
        EXPECT_THAT(log, ElementsAre("a:201:0"));
        // b registered the old way after a: the subscription removes only its own.
        EnumEventSystem::RegisterEvent(EnumEvent::Diamond, b.Listener());
    }
    // The block's end destroyed moved, twice and sub. Of these moved alone held a registration, so
    // a is gone and b stays.
    log.clear();
    EnumEventSystem::SendEvent(EnumEvent::Diamond);
    EXPECT_THAT(log, ElementsAre("b:201:0"));

    // The buses cleared first (the App going), the subscription then ends quietly.
    Subscription late = EnumEventSystem::Subscribe(EnumEvent::Collect, c.Listener());
    EnumEventSystem::Instance().Clear();
    // The registration is already gone from the bus, so Cancel has nothing to remove but must
    // still leave the subscription inactive.
    late.Cancel();
    EXPECT_FALSE(late.Active());
}

}  // namespace
}  // namespace manna
