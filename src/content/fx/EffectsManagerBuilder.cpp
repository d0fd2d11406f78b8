/*
 * Gathers the game's effects into one FXManager. World effects are handed over as the loaded
 * templates themselves, while the two interface overlays are instantiated here as children of the
 * manager's own object. The scene owns everything made, and the caller gets a reference to the
 * finished component.
 */
#include "content/fx/EffectsManagerBuilder.h"

#include "content/fx/EffectTemplates.h"
#include "game/fx/FXManager.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

#include <string_view>

namespace tumble {

FXManager& BuildEffectsManager(Scene& scene) {
  const Resources& resources = scene.GetEngine().GetResources();
  SceneObject& effects = scene.CreateObject("FXManager");
  auto& manager = effects.AddComponent<FXManager>();
  manager.container = &effects;
  manager.confettiPrefab = resources.Load(kConfettiTemplatePath);
  manager.fireworksPrefab1 = resources.Load(kFireworksBurstTemplatePath);
  manager.fireworksPrefab2 = resources.Load(kFireworksGlitterTemplatePath);
  manager.emojiHappy = resources.Load(kEmojiHappyTemplatePath);
  manager.emojiAngry = resources.Load(kEmojiAngryTemplatePath);
  manager.stunPrefab = resources.Load(kStunStarsTemplatePath);
  manager.wallFlashPrefab = resources.Load(kWallFlashTemplatePath);
  manager.dustPuffPrefab = resources.Load(kDustPuffTemplatePath);
  // An overlay whose template isn't found stays nullptr, since Instantiate needs a real template
  // to refer to. A found one is switched off before its pointer is handed on.
  const auto overlay = [&](std::string_view path) -> SceneObject* {
    const Template* source = resources.Load(path);
    if (source == nullptr) return nullptr;
    SceneObject& object = scene.Instantiate(*source, &effects);
    object.SetActive(false);
    return &object;
  };
  manager.uiConfettiFX = overlay(kUiConfettiTemplatePath);
  manager.uiFireWorksFX = overlay(kUiFireworksTemplatePath);
  return manager;
}

}  // namespace tumble
