#pragma once

#include "game/characters/CharacterRigFixture.h"
#include "game/characters/VirtualJoystickController.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/ScriptedInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace tumble::test {

/// Seconds into the run that land in the `frame`-th frame from now (1: the next one) of 1/60 s frames:
/// half a frame early, so float sums of the frame time never push an event into the wrong frame.
inline double FrameTime(Engine& engine, int frame) {
  return (static_cast<double>(engine.FrameCount()) + frame - 0.5) * static_cast<double>(1.0f / 60.0f);
}

/// Reads what a joystick keeps protected.
template <class Joystick>
class JoystickProbe : public Joystick {
public:
  glm::vec3 Dir() const { return this->dir; }
  bool PrevButtonDown() const { return this->prevButtonDown; }
};

/// The rig's action, counting the calls to Act().
class CountingAction : public ActionBase {
public:
  int acts = 0;

  void Act() override {
    ++acts;
    ActionBase::Act();
  }
};

/// Field by field within `tolerance` (moves are unit-scale; pixel positions want about 1e-3).
inline void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// The character rig with a counting action and a joystick on its own object linked to the character,
/// driven through a scripted input backend.
class JoystickRig : public CharacterRigTest {
protected:
  /// What a joystick showed at the end of one frame.
  struct Frame {
    glm::vec3 move{0.0f};
    bool action = false;
    int acts = 0;
    bool inAction = false;
    glm::vec3 origin{0.0f};
  };

  void SetUp() override {
    CharacterRigTest::SetUp();
    engine.SetInputBackend(&script);
  }
  ActionBase& AddAction(SceneObject& object) override { return object.AddComponent<CountingAction>(); }

  /// A joystick on a new object, linked to the rig's character (which takes its action).
  template <class Joystick>
  JoystickProbe<Joystick>& MakeJoystick() {
    auto& joystick = engine.GetScene().CreateObject("PlayerController").AddComponent<JoystickProbe<Joystick>>();
    character->userControl(&joystick);
    return joystick;
  }
  /// A camera rig turned `yaw` degrees about up from world forward.
  SceneObject& MakeCameraRig(float yaw) {
    SceneObject& cameraRig = engine.GetScene().CreateObject("CameraRig");
    cameraRig.SetRotation(Euler(0.0f, yaw, 0.0f));
    return cameraRig;
  }
  double At(int frame) { return FrameTime(engine, frame); }
  int Acts() const { return static_cast<CountingAction*>(action)->acts; }

  /// Runs `frames` frames and records what `joystick` showed after each.
  std::vector<Frame> Record(const VirtualJoystickController& joystick, int frames) {
    std::vector<Frame> recorded;
    for (int i = 0; i < frames; ++i) {
      Step();
      recorded.push_back({joystick.state.move, joystick.state.action, Acts(), action->InAction(),
                          joystick.GetOriginPoint()});
    }
    return recorded;
  }

  ScriptedInput script;
};

}  // namespace tumble::test
