#include "engine/Ref.h"

#include <vector>

namespace tumble {

namespace {

struct HandleEntry {
  Referable* target = nullptr;
  std::uint32_t generation = 1;
};

// Single-threaded by design: every scene object and component lives on the main thread.
struct HandleTable {
  std::vector<HandleEntry> entries;
  std::vector<std::uint32_t> freeSlots;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

Referable::Referable() {
  HandleTable& table = Table();
  if (table.freeSlots.empty()) {
    slot = static_cast<std::uint32_t>(table.entries.size());
    table.entries.push_back({});
  } else {
    slot = table.freeSlots.back();
    table.freeSlots.pop_back();
  }
  HandleEntry& entry = table.entries[slot];
  entry.target = this;
  generation = entry.generation;
}

Referable::~Referable() {
  HandleTable& table = Table();
  HandleEntry& entry = table.entries[slot];
  entry.target = nullptr;
  if (++entry.generation == 0) entry.generation = 1;  // 0 is reserved for empty handles
  table.freeSlots.push_back(slot);
}

Referable* Referable::Resolve(std::uint32_t slot, std::uint32_t generation) {
  const HandleTable& table = Table();
  if (slot >= table.entries.size()) return nullptr;
  const HandleEntry& entry = table.entries[slot];
  return entry.generation == generation ? entry.target : nullptr;
}

}  // namespace tumble
