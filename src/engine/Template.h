#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <string>

namespace tumble {

class SceneObject;

/// A reusable object as the designer made it: a named builder that fills in a fresh root object, and the
/// root's pose (used as the local pose when instantiated under a parent without an explicit pose).
struct Template {
  std::string name;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  /// Adds children and components to `root`. Runs inside a build: creation hooks wait until it returns.
  std::function<void(SceneObject& root)> build;
};

}  // namespace tumble
