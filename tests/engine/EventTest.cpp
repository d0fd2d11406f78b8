/*
 * Drives an Event<int> with member and free handlers that write to a shared log, so one comparison
 * shows which ran, in what order and with what value. Some handlers subscribe or unsubscribe while
 * the event is being raised, which pins down what a running raise does with such changes.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tumble {
namespace {

// Global because FreeHandler has no object to write to; SetUp empties it, or one test's calls
// would show in the next.
std::vector<std::string> calls;

struct Listener {
  std::string name;
  Event<int>* event = nullptr;
  Listener* victim = nullptr;  // unsubscribed by this listener's handler

  void OnValue(int value) { calls.push_back(name + ":" + std::to_string(value)); }
  void OnValueTwice(int value) { calls.push_back(name + "*2:" + std::to_string(value * 2)); }
  // Needs `event` and `victim` set beforehand, as does AddVictim. It takes off the victim's
  // OnValue alone.
  void RemoveVictim(int) {
    calls.push_back(name + " removes");
    event->Unsubscribe<&Listener::OnValue>(*victim);
  }
  void RemoveSelf(int) {
    calls.push_back(name + " leaves");
    event->Unsubscribe<&Listener::RemoveSelf>(*this);
  }
  void AddVictim(int) {
    calls.push_back(name + " adds");
    event->Subscribe<&Listener::OnValue>(*victim);
  }
};

void FreeHandler(int value) { calls.push_back("free:" + std::to_string(value)); }

class EventTest : public ::testing::Test {
protected:
  void SetUp() override { calls.clear(); }
  Event<int> event;
  Listener a{"a"}, b{"b"}, c{"c"};
};

TEST_F(EventTest, RaisingWithNoSubscriberDoesNothing) {
  event.Raise(1);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(event.HasSubscribers());
}

TEST_F(EventTest, HandlersRunInSubscriptionOrderAndLeaveByIdentity) {
  event.Subscribe<&Listener::OnValue>(a);
  event.Subscribe<&Listener::OnValue>(b);
  event.Subscribe<&Listener::OnValueTwice>(a);
  event.Subscribe(&FreeHandler);
  event.Raise(3);
  event.Unsubscribe<&Listener::OnValue>(a);  // the other handler of `a` stays
  event.Unsubscribe(&FreeHandler);
  event.Unsubscribe<&Listener::OnValue>(c);  // never subscribed: ignored
  event.Raise(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:3", "b:3", "a*2:6", "free:3", "b:4", "a*2:8"}));
}

TEST_F(EventTest, ADuplicateSubscriptionRunsTwiceAndLeavesOneAtATime) {
  event.Subscribe<&Listener::OnValue>(a);
  event.Subscribe<&Listener::OnValue>(a);
  event.Raise(1);
  // One call removes one of the two equal entries, not both.
  event.Unsubscribe<&Listener::OnValue>(a);
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:1", "a:2"}));
  EXPECT_EQ(event.SubscriberCount(), 1u);
}

TEST_F(EventTest, ChangesDuringARaiseAreSafe) {
  a.event = b.event = &event;
  a.victim = &c;
  b.victim = &c;
  event.Subscribe<&Listener::RemoveVictim>(a);  // removes c before c's turn: c is skipped
  event.Subscribe<&Listener::RemoveSelf>(b);    // leaves during its own call
  event.Subscribe<&Listener::OnValue>(c);
  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a removes", "b leaves"}));
  // `c` was removed and `b` left, so only the handler of `a` remains.
  EXPECT_EQ(event.SubscriberCount(), 1u);

  calls.clear();
  Event<int> growing;
  Listener adder{"adder", &growing, &c};
  growing.Subscribe<&Listener::AddVictim>(adder);
  growing.Raise(1);  // c joins during the raise: called from the next raise on
  growing.Raise(2);
  // The second raise adds `c` again before calling it, yet "c:2" appears once: the new entry waits
  // for a later raise.
  EXPECT_EQ(calls, (std::vector<std::string>{"adder adds", "adder adds", "c:2"}));
}

}  // namespace
}  // namespace tumble
