#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "physics/Contact.h"

namespace tumble {

class Haptics;
class RigidBody;
struct Template;

/// Sits on the ball body: a hard bounce rumbles the device (heavy above a squared speed of 150, medium
/// above 100, read after the step that resolved the contact), and a hit on an object tagged "Wall" puts
/// `reflectionEffectPrefab` at the first contact point, turned as the wall is. The two are independent: a
/// wall hit gets its effect at any speed and on devices without haptics.
class BallDoThingsOnBounce : public Component, public ContactListener {
public:
  /// The wall flash; owned by the resource store; required.
  const Template* reflectionEffectPrefab = nullptr;

  /// Squared speeds (m²/s²) a bounce must exceed for each impact.
  static constexpr float kHeavySpeedSquared = 150.0f;
  static constexpr float kMediumSpeedSquared = 100.0f;

  void OnContactBegin(const Contact& contact) override;

protected:
  /// Takes the rigid body on its own object.
  void OnCreation() override;
  /// Finds the device's haptics.
  void OnEnable() override;
  /// Checks the effect template.
  void OnFirstActivation() override;

private:
  Ref<RigidBody> myRigidBody;  // found on creation; none: no impacts
  Ref<Haptics> haptics;        // found at enable; none: no impacts
};

}  // namespace tumble
