#include "engine/Ref.h"

#include "engine/HandlePool.h"

namespace tumble {

namespace {

// Single-threaded by design: every scene object and component lives on the main thread.
using HandleTable = HandlePool<Referable*>;

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

Referable::Referable() {
  HandleTable& table = Table();
  handleSlot = table.Acquire();
  table[handleSlot] = this;
  handleGeneration = table.Generation(handleSlot);
}

Referable::~Referable() {
  HandleTable& table = Table();
  table[handleSlot] = nullptr;
  table.Release(handleSlot);
}

Referable* Referable::Resolve(std::uint32_t slot, std::uint32_t generation) {
  Referable* const* target = Table().Resolve(slot, generation);
  return target != nullptr ? *target : nullptr;
}

}  // namespace tumble
