/*
 * Swaps the driven mover, halting the old one before letting go.
 */
#include "game/movers/Controller.h"

#include "game/movers/Movement.h"

namespace tumble {

void Controller::SetMovement(Movement* movement) {
  if (Movement* previous = me.Get()) previous->Stop();
  me = movement;
}

}  // namespace tumble
