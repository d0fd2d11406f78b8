#pragma once

#include "engine/Component.h"
#include "engine/InstanceSlot.h"

namespace tumble {

/// An attribution service's singleton: it registers itself on creation and does nothing else; nothing
/// reads it.
class TenjinManager : public Component {
public:
  /// The newest one, or nullptr before one was created (or once it is gone).
  static TenjinManager* Instance() { return instance.Get(); }

protected:
  void OnCreation() override { instance.Set(*this); }

private:
  static inline InstanceSlot<TenjinManager> instance;
};

}  // namespace tumble
