/*
 * Counts frame time up to the limit; resetting on enable gives each showing its full time.
 */
#include "game/fx/SelfInactivateAfterNSecs.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace tumble {

void SelfInactivateAfterNSecs::OnEnable() { accTime = 0.0f; }

void SelfInactivateAfterNSecs::OnFrameTick() {
  accTime += GetTime().DeltaTime();
  if (accTime >= NSecs) Object().SetActive(false);
}

}  // namespace tumble
