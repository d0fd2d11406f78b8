#pragma once

#include <cstdint>

namespace tumble {

/// Frame and game time. Game time advances by the frame's delta times the time scale; physics runs in
/// fixed steps of game time. Inside a physics tick `DeltaTime()` is the fixed step.
class Time {
public:
  /// Seconds of game time since the last frame (the fixed step inside physics ticks).
  float DeltaTime() const { return inPhysicsStep ? fixedDeltaTime : deltaTime; }
  /// Seconds of real time since the last frame, unaffected by the time scale.
  float UnscaledDeltaTime() const { return unscaledDeltaTime; }
  /// Seconds of game time since the engine started.
  double GameTime() const { return gameTime; }
  /// Seconds of real (unscaled) time since the engine started.
  double RealTime() const { return realTime; }
  /// Number of frames begun so far; the first frame is 1.
  std::uint64_t FrameCount() const { return frameCount; }

  float TimeScale() const { return timeScale; }
  /// 0 pauses game time (and with it physics and timed routines); negative values count as 0.
  void SetTimeScale(float scale) { timeScale = scale > 0.0f ? scale : 0.0f; }

  /// Length of one physics step in seconds of game time.
  float FixedDeltaTime() const { return fixedDeltaTime; }
  void SetFixedDeltaTime(float seconds) { fixedDeltaTime = seconds > 1e-4f ? seconds : 1e-4f; }
  /// Physics steps run in one frame at most; game time beyond them is dropped so a slow frame cannot
  /// snowball into slower ones.
  int MaxStepsPerFrame() const { return maxStepsPerFrame; }
  void SetMaxStepsPerFrame(int steps) { maxStepsPerFrame = steps > 1 ? steps : 1; }
  bool InPhysicsStep() const { return inPhysicsStep; }
  /// How far game time has run past the last physics step, in steps: 0 right on a step, below 1 otherwise.
  /// What is drawn between two steps blends their poses by it.
  float PhysicsAlpha() const;

  /// Frames per second the game asks for; 0 means no request. The window paces to it, headless runs ignore it.
  int TargetFrameRate() const { return targetFrameRate; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 0; }

  /// Starts a frame that took `realSeconds` (the engine calls this).
  void BeginFrame(float realSeconds);
  /// Number of fixed steps this frame owes; consumes them from the accumulator (the engine calls this).
  int TakePhysicsSteps();
  void SetInPhysicsStep(bool inStep) { inPhysicsStep = inStep; }

private:
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double gameTime = 0.0;
  double realTime = 0.0;
  std::uint64_t frameCount = 0;
  float timeScale = 1.0f;
  float fixedDeltaTime = 1.0f / 60.0f;
  int maxStepsPerFrame = 4;
  double stepAccumulator = 0.0;  // game time not yet covered by physics steps
  bool inPhysicsStep = false;
  int targetFrameRate = 0;
};

}  // namespace tumble
