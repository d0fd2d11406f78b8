#include "game/match/Eatable.h"

#include "engine/Scene.h"
#include "engine/Template.h"

namespace tumble {

bool Eatable::CanEat() { return alive; }

void Eatable::Eat() {
  alive = false;
  if (VFXOnDead != nullptr) GetScene().Instantiate(*VFXOnDead, Object().Position(), Object().Rotation());
  if (!AutoDestroy) return;
  // The eatable sits on the object with the animated collider; the whole chick or character is its parent.
  // A root eatable is the whole thing itself.
  SceneObject* parent = Object().Parent();
  (parent != nullptr ? *parent : Object()).Destroy();
}

}  // namespace tumble
