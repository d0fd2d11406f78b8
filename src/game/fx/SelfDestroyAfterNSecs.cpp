/*
 * Counts frame time and requests destruction once; the IsDestroying test prevents a repeated
 * request.
 */
#include "game/fx/SelfDestroyAfterNSecs.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace tumble {

void SelfDestroyAfterNSecs::OnFrameTick() {
  accTime += GetTime().DeltaTime();
  if (accTime >= NSecs && !Object().IsDestroying()) Object().Destroy();
}

}  // namespace tumble
