/*
 * Joins the engine's systems for the object's lifetime and, while a device is supported, counts
 * each impact before passing it to the output, if one is set.
 */
#include "sdk/Haptics.h"

#include "engine/Engine.h"

namespace tumble {

Haptics::Haptics(Engine& owner) : engine(owner) { owner.AddSystem(*this); }

Haptics::~Haptics() { engine.RemoveSystem(*this); }

Haptics* Haptics::Of(Engine& engine) { return engine.FindSystem<Haptics>(); }

void Haptics::Impact(HapticImpact impact) {
  if (!supported) return;
  ++counts[static_cast<std::size_t>(impact)];
  if (output) output(impact);
}

}  // namespace tumble
