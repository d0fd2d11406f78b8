/*
 * Checks and stores the thresholds for the puppets' level of detail, and keeps the object
 * registered with its engine from construction to destruction, which is how Of can find it.
 */
#include "puppet/PuppetDetail.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <cmath>

namespace tumble {

PuppetDetail::PuppetDetail(Engine& owner) : engine(owner) { owner.AddSystem(*this); }

PuppetDetail::~PuppetDetail() { engine.RemoveSystem(*this); }

PuppetDetail* PuppetDetail::Of(Engine& engine) { return engine.FindSystem<PuppetDetail>(); }

void PuppetDetail::SetSettings(const PuppetDetailSettings& value) {
  const float numbers[] = {value.horizon, value.margin, value.reach, value.calmTime, value.blendTime,
                           value.wallClearance};
  for (const float number : numbers) {
    // One bad number refuses the whole set, so the earlier settings stay complete. NaN needs the
    // finite test, since it compares false with 0.
    if (!std::isfinite(number) || number < 0.0f) {
      Log::Error("Puppet: refused level-of-detail settings with {}: every time and length must be finite and not "
                 "negative",
                 number);
      return;
    }
  }
  if (value.horizon <= 0.0f) {
    Log::Error("Puppet: refused a level-of-detail horizon of 0 s: nothing could be seen coming");
    return;
  }
  settings = value;
}

}  // namespace tumble
