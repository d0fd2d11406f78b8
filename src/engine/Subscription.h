#pragma once

#include "engine/Event.h"
#include "engine/Ref.h"

namespace tumble {

/// One subscriber's hold on an event that a component of type Source carries: Set subscribes a member
/// handler, Reset (or the holder's destruction) unsubscribes it. Safe whichever goes first: once the
/// source component is destroyed the hold reads empty and Reset touches nothing. Keep it as a member of
/// the subscriber (directly, or in a container the subscriber owns), so that the subscription never
/// outlives it. Moving hands the hold over: the event knows the subscriber, not the hold.
template <class Source, class... Args>
class Subscription {
public:
  using Member = Event<Args...> Source::*;

  Subscription() = default;
  ~Subscription() { Reset(); }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept { Take(other); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      Take(other);
    }
    return *this;
  }

  /// Subscribes `target`'s `Method` to `source.*event`, dropping any subscription held before.
  template <auto Method, class T>
  void Set(Source& source, Member event, T& target) {
    Reset();
    (source.*event).template Subscribe<Method>(target);
    holder = &source;
    member = event;
    subscriber = &target;
    drop = [](Event<Args...>& from, void* who) { from.template Unsubscribe<Method>(*static_cast<T*>(who)); };
  }
  /// Unsubscribes, when subscribed to a source that still lives.
  void Reset() {
    if (Source* source = holder.Get()) drop(source->*member, subscriber);
    holder.Reset();
  }
  /// The source subscribed to, or nullptr.
  Source* Get() const { return holder.Get(); }

private:
  void Take(Subscription& other) {
    holder = other.holder;
    member = other.member;
    subscriber = other.subscriber;
    drop = other.drop;
    other.holder.Reset();
  }

  Ref<Source> holder;
  Member member = nullptr;
  void* subscriber = nullptr;
  void (*drop)(Event<Args...>&, void*) = nullptr;
};

}  // namespace tumble
