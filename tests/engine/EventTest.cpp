/*
 * Checks the order and bookkeeping of Event's handlers. Subscriptions are pairs of object and
 * method, called in the order they were added, and handlers append to a shared log whose contents
 * show who ran and when.
 */
#include "platform/engine/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kav::Event;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnA() { log->push_back(name + ".A"); }
    void OnB() { log->push_back(name + ".B"); }
    void OnValue(float v) { log->push_back(name + "=" + std::to_string(static_cast<int>(v))); }
};

}  // namespace

TEST(Event, DuplicatesRunTwiceAndUnsubscribeRemovesTheLatestEqualOne) {
    std::vector<std::string> log;
    Listener x{&log, "x"}, y{&log, "y"};
    Event<> e;
    e.Subscribe(&x, &Listener::OnA);
    e.Subscribe(&y, &Listener::OnA);
    e.Subscribe(&x, &Listener::OnA);
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"x.A", "y.A", "x.A"}));

    log.clear();
    // Had the first one gone instead, the log would read y.A, x.A, x.B.
    e.Unsubscribe(&x, &Listener::OnA);  // removes the third registration, not the first
    e.Subscribe(&x, &Listener::OnB);
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"x.A", "y.A", "x.B"}));
}

TEST(Event, UnknownHandlerIsIgnored) {
    std::vector<std::string> log;
    Listener x{&log, "x"}, y{&log, "y"};
    Event<> e;
    e.Subscribe(&x, &Listener::OnA);
    e.Unsubscribe(&y, &Listener::OnA);  // other object
    e.Unsubscribe(&x, &Listener::OnB);  // other method
    // A handler matches only when object and method are both the same, so neither call removes the
    // one subscription.
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, RaisingCallsASnapshot) {
    std::vector<std::string> log;
    Event<float> e;
    struct SelfChanging {
        Event<float>* e;
        std::vector<std::string>* log;
        Listener* late;
        void OnValue(float v) {
            log->push_back("self");
            // Changing the list in the middle of a raise must not disturb that raise: other still
            // runs although an entry before it is gone, and late, added now, is first called by
            // the next raise.
            e->Unsubscribe(this, &SelfChanging::OnValue);
            e->Subscribe(late, &Listener::OnValue);
            (void)v;
        }
    };
    Listener late{&log, "late"}, other{&log, "other"};
    SelfChanging s{&e, &log, &late};
    e.Subscribe(&s, &SelfChanging::OnValue);
    e.Subscribe(&other, &Listener::OnValue);
    e.Raise(3.f);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "other=3"}));  // the newcomer waits
    log.clear();
    e.Raise(4.f);
    EXPECT_EQ(log, (std::vector<std::string>{"other=4", "late=4"}));
}
