#include "engine/Time.h"

namespace tumble {

void Time::BeginFrame(float realSeconds) {
  unscaledDeltaTime = realSeconds > 0.0f ? realSeconds : 0.0f;
  deltaTime = unscaledDeltaTime * timeScale;
  realTime += unscaledDeltaTime;
  gameTime += deltaTime;
  stepAccumulator += deltaTime;
  ++frameCount;
}

float Time::PhysicsAlpha() const {
  const double alpha = stepAccumulator / static_cast<double>(fixedDeltaTime);
  return static_cast<float>(alpha < 0.0 ? 0.0 : (alpha > 1.0 ? 1.0 : alpha));
}

int Time::TakePhysicsSteps() {
  // A small tolerance keeps a frame of exactly one step (1/60 s in float) from missing it by rounding.
  const double step = fixedDeltaTime;
  int steps = 0;
  while (stepAccumulator + 1e-7 >= step && steps < maxStepsPerFrame) {
    stepAccumulator -= step;
    ++steps;
  }
  if (steps == maxStepsPerFrame && stepAccumulator >= step) stepAccumulator = 0.0;
  if (stepAccumulator < 0.0) stepAccumulator = 0.0;
  return steps;
}

}  // namespace tumble
