#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string_view>

namespace tumble {

class Engine;
class SceneObject;

/// Builds the template stored under `templatePath` in the resource store as a new root of `engine`'s
/// scene, marked to survive scene loads. Nullptr, with an error naming the path, when there is none.
SceneObject* InstantiateSurvivor(Engine& engine, std::string_view templatePath);
/// Logs that `root`, made from `templatePath`, lacks the `wanted` component, and destroys it.
void DiscardSurvivor(SceneObject& root, std::string_view templatePath, std::string_view wanted);

/// Storage behind a static `Instance` that makes its own instance on first use: a T found in a fresh
/// instance of a stored template, on a root that survives scene loads, so that later scenes reuse it. A
/// singleton that is gone (destroyed, being destroyed, or of another engine) is made again.
template <class T>
class SelfCreatingInstance {
public:
  /// `templatePath` names the stored template; the text must outlive the slot (a literal).
  explicit constexpr SelfCreatingInstance(std::string_view templatePath, std::string_view typeName)
      : path(templatePath), name(typeName) {}

  /// The live instance in `engine`, made first when there is none. Nullptr (logged) when the template is
  /// missing or holds no T. Made inside a scene build, its creation hooks wait for the build's end.
  T* Get(Engine& engine);
  /// The live instance, or nullptr; makes nothing.
  T* Peek() const { return current.Get(); }

private:
  std::string_view path;
  std::string_view name;  // for the error when the template holds no T
  Ref<T> current;
};

template <class T>
T* SelfCreatingInstance<T>::Get(Engine& engine) {
  if (T* live = current.Get()) {
    // Tests run engines side by side: one engine's singleton is not another's.
    if (!live->IsDestroying() && !live->Object().IsDestroying() && &live->GetEngine() == &engine) return live;
  }
  current.Reset();
  SceneObject* root = InstantiateSurvivor(engine, path);
  if (root == nullptr) return nullptr;
  T* made = root->template GetComponentInChildren<T>(true);
  if (made == nullptr) {
    DiscardSurvivor(*root, path, name);
    return nullptr;
  }
  current = made;
  return made;
}

}  // namespace tumble
