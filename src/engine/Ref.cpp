/*
 * Ties each instance to one slot of a shared pool: the constructor publishes `this`, the
 * destructor clears and releases it.
 */
#include "engine/Ref.h"

namespace tumble {

constinit HandlePool<Referable*> Referable::liveInstances;

Referable::Referable() {
  handleSlot = liveInstances.Acquire();
  liveInstances[handleSlot] = this;
  handleGeneration = liveInstances.Generation(handleSlot);
}

Referable::~Referable() {
  liveInstances[handleSlot] = nullptr;
  liveInstances.Release(handleSlot);
}

}  // namespace tumble
