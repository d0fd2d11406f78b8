#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

class Puppet;

/// Raises a puppet's pin weight to full and puts it back; the template binds both to puppet notifications.
class PinWeightChanger : public Component {
public:
  /// Keeps the current pin weight, then pins fully (1).
  void ToFullWeight();
  /// Puts back the weight kept by the last ToFullWeight (0.8 before any).
  void ToOrignWeight();
  /// The puppet whose pin weight changes (set in the template).
  void SetPuppet(Puppet* puppet) { puppetRef = puppet; }

private:
  Ref<Puppet> puppetRef;
  float valueBack = 0.8f;
};

}  // namespace tumble
