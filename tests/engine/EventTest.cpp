// Class-wide events: subscribing and unsubscribing, also during a dispatch.

#include <gtest/gtest.h>

#include "platform/core/Event.h"

// Both tests change the set of handlers while an event fires or between firings, and read the
// effect from a local list or counter. A handler removed mid-dispatch is skipped at once.
TEST(Event, UnsubscribeDuringDispatchSkipsTheRemovedAndSubscribeWaitsForTheNext) {
    platform::Event<int> event;
    std::vector<std::string> calls;
    // Declared first because the handler below captures it by reference and reads the id assigned
    // later.
    platform::Event<int>::Id second = 0;
    event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Unsubscribe(second);
        event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.Fire(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    calls.clear();
    // The first handler now unsubscribes an id already gone and adds another late handler, which
    // stays silent during this dispatch: hence one late line.
    event.Fire(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
}

TEST(Event, SubscriptionUnsubscribesWhenDestroyedAndCanUnsubscribeItselfMidDispatch) {
    platform::Event<> event;
    int calls = 0;
    {
        platform::Subscription subscription(event, [&] { ++calls; });
        event.Fire();
        EXPECT_TRUE(event.HasSubscribers());
    }
    event.Fire();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasSubscribers());

    platform::Subscription self;
    self = platform::Subscription(event, [&] {
        ++calls;
        self.Cancel();
    });
    event.Fire();
    event.Fire();
    EXPECT_EQ(calls, 2);
}
