#include "engine/Ref.h"

namespace tumble {

constinit HandlePool<Referable*> Referable::table;

Referable::Referable() {
  handleSlot = table.Acquire();
  table[handleSlot] = this;
  handleGeneration = table.Generation(handleSlot);
}

Referable::~Referable() {
  table[handleSlot] = nullptr;
  table.Release(handleSlot);
}

}  // namespace tumble
