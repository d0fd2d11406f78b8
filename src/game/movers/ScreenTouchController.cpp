/*
 * Turns a held pointer into destinations: each frame it casts a ray from the main camera through
 * the pointer and passes the hit on the board to the mover, doing nothing when any link in that
 * chain is absent.
 */
#include "game/movers/ScreenTouchController.h"

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "game/match/Constants.h"
#include "game/movers/Movement.h"
#include "physics/PhysicsWorld.h"
#include "render/Camera.h"

namespace tumble {

// Masking with 31 keeps the shift within the 32 bits of the mask.
ScreenTouchController::ScreenTouchController() : layerMask(1u << (Constants::LayerBaord & 31)) {}

void ScreenTouchController::OnEnable() { world = PhysicsWorld::Of(GetEngine()); }

void ScreenTouchController::SetMovement(Movement* movement) {
  Controller::SetMovement(movement);
  if (movement != nullptr) lastTouchedWorld = movement->Object().Position();
}

void ScreenTouchController::OnFrameTick() {
  Movement* mover = me.Get();
  PhysicsWorld* physics = world.Get();
  if (!active || mover == nullptr || physics == nullptr || !GetInput().PointerHeld()) return;
  const Camera* camera = Camera::Main(GetEngine());
  if (camera == nullptr) return;
  const Ray ray = camera->ScreenPointToRay(GetInput().PointerPosition());
  RaycastHit hit;
  if (!physics->Raycast(ray.origin, ray.direction, kPickDistance, hit, layerMask)) return;
  // The height of the hit is dropped, so the destination lies at height 0.
  lastTouchedWorld = glm::vec3(hit.point.x, 0.0f, hit.point.z);
  mover->MoveTo(lastTouchedWorld);
}

}  // namespace tumble
