// The multicast hub raised on every server event: changes made by handlers
// while it is being raised.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/event.h"

namespace {

TEST(EventHub, HandlersChangingTheListWhileItIsRaised) {
    tv::Event<int> ev;
    std::vector<std::string> calls;
    tv::Subscription a, b, c, late;
    a = ev.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        // Unsubscribing a later handler stops it in this raise already;
        // one subscribed now first hears the next raise.
        if (v == 1) {
            c.Reset();
            late = ev.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
        }
    });
    b = ev.Subscribe([&](int v) {
        calls.push_back("b" + std::to_string(v));
        b.Reset();  // a handler may remove itself while it runs
    });
    c = ev.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
    EXPECT_EQ(ev.Count(), 3u);

    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    EXPECT_EQ(ev.Count(), 2u);
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2", "late2"}));
}

TEST(EventHub, NestedRaisesAndClearInsideARaise) {
    tv::Event<int> ev;
    std::vector<int> seen;
    tv::Subscription first = ev.Subscribe([&](int v) {
        seen.push_back(v);
        if (v == 1) ev.Invoke(2);  // a handler raising the same event
    });
    tv::Subscription second = ev.Subscribe([&](int v) {
        seen.push_back(10 + v);
        if (v == 1) ev.Clear();
    });
    tv::Subscription third = ev.Subscribe([&](int v) { seen.push_back(20 + v); });
    ev.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 12, 22, 11}));
    EXPECT_FALSE(ev.HasSubscribers());
    ev.Invoke(3);
    EXPECT_EQ(seen.size(), 5u);
    first.Reset();  // tokens of a cleared hub are harmless
}

TEST(EventHub, AHandlerMayDestroyTheEventItself) {
    auto ev = std::make_unique<tv::Event<>>();
    int after = 0;
    tv::Subscription s = ev->Subscribe([&] { ev.reset(); });
    tv::Subscription t = ev->Subscribe([&] { ++after; });
    ev->Invoke();
    EXPECT_EQ(ev, nullptr);
    EXPECT_EQ(after, 1);  // it existed when the raise began
    s.Reset();
    t.Reset();
}

}  // namespace
