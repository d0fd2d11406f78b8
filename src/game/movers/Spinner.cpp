/*
 * Accumulates degrees and writes them as yaw: at Speed 0.5, a 0.1 s frame adds 18.
 */
#include "game/movers/Spinner.h"

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace tumble {

void Spinner::OnEnable() { m_angle = GetRandom().Range(0.0f, 360.0f); }

void Spinner::OnFrameTick() {
  m_angle += Speed * 360.0f * GetTime().DeltaTime();
  Object().SetRotation(Euler(0.0f, -m_angle, 0.0f));
}

}  // namespace tumble
