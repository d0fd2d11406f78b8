#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

class Animator;
class CharacterThirdPerson;
class Muscle;
class Puppet;
class PuppetBehaviour;
class RigidBody;

/// The one way into a puppet character's parts. It sits on the rig root, the top object of a character
/// template, whose activity shows or hides the whole character; the template gives it a handle to each
/// part. Game code reaches it from any object of the character with `GetComponentInParent<CharacterRig>()`
/// and asks it, so nothing outside the template knows where the parts sit in the hierarchy.
class CharacterRig : public Component {
public:
  /// The parts a template hands over; any may be null while the rig is being assembled.
  struct Parts {
    PuppetBehaviour* behaviour = nullptr;  ///< balances the puppet: stands, is knocked down, gets up
    Puppet* puppet = nullptr;              ///< the ragdoll following the animation
    CharacterThirdPerson* character = nullptr;  ///< the capsule character that moves the model
    Animator* animator = nullptr;          ///< the model's animator
  };

  /// Set by the template when it builds the rig.
  void SetParts(const Parts& parts);
  /// The root muscle (the pelvis, whose body carries the ragdoll), set once the puppet has its muscles.
  void SetRootMuscle(Muscle* muscle);

  /// The parts, each nullptr when not given or gone.
  PuppetBehaviour* Behaviour() const;
  Puppet* GetPuppet() const;
  Muscle* RootMuscle() const;
  /// The root muscle's rigid body.
  RigidBody* RootBody() const;
  CharacterThirdPerson* Character() const;
  Animator* ModelAnimator() const;
  /// The animated model: the animator's object.
  SceneObject* Model() const;

  /// The rig of the character that `object` belongs to (the object itself or one above it), or nullptr.
  static CharacterRig* Of(const SceneObject& object);
  /// Shows or hides the whole character, bodies included: the rig root's own activity.
  void SetShown(bool shown);

private:
  Ref<PuppetBehaviour> behaviourPart;
  Ref<Puppet> puppetPart;
  Ref<Muscle> rootMusclePart;
  Ref<CharacterThirdPerson> characterPart;
  Ref<Animator> animatorPart;
};

}  // namespace tumble
