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
  slot = table.Acquire();
  table[slot] = this;
  generation = table.Generation(slot);
}

Referable::~Referable() {
  HandleTable& table = Table();
  table[slot] = nullptr;
  table.Release(slot);
}

Referable* Referable::Resolve(std::uint32_t slot, std::uint32_t generation) {
  Referable* const* target = Table().Resolve(slot, generation);
  return target != nullptr ? *target : nullptr;
}

}  // namespace tumble
