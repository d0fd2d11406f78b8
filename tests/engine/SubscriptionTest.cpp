/*
 * Checks that a Subscription ties a listener method to one event at a time and undoes the tie when
 * it is reset, set again, destroyed or assigned over. The tests create Publisher components in the
 * engine's scene, set a hold on their Changed event, and then compare what the hold returns from
 * Get with the event's SubscriberCount and the number of calls received.
 */
#include "engine/Subscription.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace tumble {
namespace {

class Publisher : public Component {
public:
  Event<int> Changed;
};

struct Listener {
  void OnChanged(int value) {
    last = value;
    ++calls;
  }
  // Being a member, the hold ends with the listener it calls, so the event is not left with a
  // pointer to a dead object.
  Subscription<Publisher, int> hold;
  int last = 0;
  int calls = 0;
};

class SubscriptionTest : public ::testing::Test {
protected:
  Publisher& MakePublisher(const char* name) { return engine.GetScene().CreateObject(name).AddComponent<Publisher>(); }

  Engine engine;
};

TEST_F(SubscriptionTest, HoldsOneSubscriptionAndDropsItOnResetOrWhenTheHolderGoes) {
  Publisher& first = MakePublisher("First");
  Publisher& second = MakePublisher("Second");
  // The optional lets the test end the listener at a chosen point while both publishers live on in
  // the scene.
  std::optional<Listener> listener(std::in_place);
  listener->hold.Set<&Listener::OnChanged>(first, &Publisher::Changed, *listener);
  EXPECT_EQ(listener->hold.Get(), &first);
  first.Changed.Raise(3);
  EXPECT_EQ(listener->last, 3);

  // Setting again leaves the first source.
  listener->hold.Set<&Listener::OnChanged>(second, &Publisher::Changed, *listener);
  EXPECT_EQ(first.Changed.SubscriberCount(), 0u);
  EXPECT_EQ(second.Changed.SubscriberCount(), 1u);

  listener->hold.Reset();
  EXPECT_EQ(listener->hold.Get(), nullptr);
  EXPECT_EQ(second.Changed.SubscriberCount(), 0u);
  listener->hold.Reset();  // twice is nothing

  listener->hold.Set<&Listener::OnChanged>(first, &Publisher::Changed, *listener);
  listener.reset();
  EXPECT_EQ(first.Changed.SubscriberCount(), 0u) << "the holder's end unsubscribes";
}

TEST_F(SubscriptionTest, ASourceDestroyedFirstLeavesNothingToUndo) {
  Publisher& source = MakePublisher("Source");
  Listener listener;
  listener.hold.Set<&Listener::OnChanged>(source, &Publisher::Changed, listener);
  source.Object().Destroy();
  // After this frame the source is gone and the `source` reference dangles, so only the hold may
  // be asked from here on.
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(listener.hold.Get(), nullptr);
  listener.hold.Reset();  // must not reach the freed event
  EXPECT_EQ(listener.calls, 0);
}

TEST_F(SubscriptionTest, AMovedHoldKeepsTheSubscriptionAndTheOldOneLetsGoOfNothing) {
  Publisher& source = MakePublisher("Source");
  Listener listener;
  std::vector<Subscription<Publisher, int>> holds;
  holds.emplace_back().Set<&Listener::OnChanged>(source, &Publisher::Changed, listener);
  holds.resize(8);  // moves the first hold to new room
  source.Changed.Raise(5);
  EXPECT_EQ(listener.calls, 1) << "one subscription, neither lost nor doubled by the move";
  EXPECT_EQ(holds.front().Get(), &source);

  Subscription<Publisher, int> taken = std::move(holds.front());
  holds.clear();  // the emptied hold must not unsubscribe what it gave away
  // The one subscriber left is `taken`: clear() has just destroyed all eight holds, including the
  // one it was moved from.
  EXPECT_EQ(source.Changed.SubscriberCount(), 1u);
  taken = Subscription<Publisher, int>();  // assigning over a hold drops it
  EXPECT_EQ(source.Changed.SubscriberCount(), 0u);
}

}  // namespace
}  // namespace tumble
