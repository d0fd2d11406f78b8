/*
 * Makes the scene objects behind self-creating singletons from stored templates, and removes an
 * instance that turns out to lack the wanted component.
 */
#include "engine/SelfCreatingInstance.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace tumble {

SceneObject* InstantiateSurvivor(Engine& engine, std::string_view templatePath) {
  const Resources& resources = engine.GetResources();
  // Has is asked first, so an unknown path never reaches Load and ends in the error below.
  const Template* source = resources.Has(templatePath) ? resources.Load(templatePath) : nullptr;
  if (source == nullptr) {
    Log::Error("There is no template '{}' to make its singleton from", templatePath);
    return nullptr;
  }
  Scene& scene = engine.GetScene();
  SceneObject& root = scene.Instantiate(*source);
  scene.KeepAcrossLoads(root);
  return &root;
}

void DiscardSurvivor(SceneObject& root, std::string_view templatePath, std::string_view wanted) {
  Log::Error("The template '{}' holds no {}; its instance is removed", templatePath, wanted);
  root.Destroy();
}

}  // namespace tumble
