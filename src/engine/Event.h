#pragma once

#include <cstddef>
#include <vector>

namespace tumble {

/// A multicast event. Handlers are member functions of a target or free functions, and are identified by
/// (target, function): unsubscribing removes the latest matching subscription. Raising calls the handlers
/// subscribed when the raise began, in subscription order, synchronously; a handler unsubscribed during a
/// raise is not called after that, one subscribed during a raise is called from the next raise on.
/// Raising allocates nothing; raising with no subscriber does nothing.
template <class... Args>
class Event {
public:
  using FreeFunction = void (*)(Args...);

  /// `event.Subscribe<&View::OnScore>(view)`.
  template <auto Method, class T>
  void Subscribe(T& target) {
    entries.push_back({&target, &CallMember<Method, T>, nullptr});
  }
  template <auto Method, class T>
  void Unsubscribe(T& target) {
    Remove(&target, &CallMember<Method, T>, nullptr);
  }
  void Subscribe(FreeFunction function) { entries.push_back({nullptr, &CallFree, function}); }
  void Unsubscribe(FreeFunction function) { Remove(nullptr, &CallFree, function); }

  void Raise(Args... args) {
    ++raiseDepth;
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Entry entry = entries[i];  // a copy: a handler may subscribe and grow the list
      if (entry.invoke != nullptr) entry.invoke(entry, args...);
    }
    if (--raiseDepth == 0 && hasRemoved) Compact();
  }

  /// Number of live subscriptions.
  std::size_t SubscriberCount() const {
    std::size_t live = 0;
    for (const Entry& entry : entries) live += entry.invoke != nullptr ? 1 : 0;
    return live;
  }
  bool HasSubscribers() const { return SubscriberCount() > 0; }
  void Clear() {
    for (Entry& entry : entries) entry.invoke = nullptr;
    hasRemoved = true;
    if (raiseDepth == 0) Compact();
  }

private:
  struct Entry;
  using Invoke = void (*)(const Entry&, Args...);
  struct Entry {
    void* target = nullptr;
    Invoke invoke = nullptr;  // nullptr: removed during a raise, compacted afterwards
    FreeFunction function = nullptr;
  };

  template <auto Method, class T>
  static void CallMember(const Entry& entry, Args... args) {
    (static_cast<T*>(entry.target)->*Method)(args...);
  }
  static void CallFree(const Entry& entry, Args... args) { entry.function(args...); }

  void Remove(void* target, Invoke invoke, FreeFunction function) {
    for (std::size_t i = entries.size(); i-- > 0;) {
      Entry& entry = entries[i];
      if (entry.target == target && entry.invoke == invoke && entry.function == function) {
        entry.invoke = nullptr;
        hasRemoved = true;
        if (raiseDepth == 0) Compact();
        return;
      }
    }
  }

  void Compact() {
    std::erase_if(entries, [](const Entry& entry) { return entry.invoke == nullptr; });
    hasRemoved = false;
  }

  std::vector<Entry> entries;
  int raiseDepth = 0;       // raises in progress (a handler may raise again)
  bool hasRemoved = false;  // some entry awaits compaction
};

}  // namespace tumble
