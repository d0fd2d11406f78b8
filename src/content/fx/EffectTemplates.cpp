#include "content/fx/EffectTemplates.h"

#include "content/fx/EffectArt.h"
#include "game/fx/WallRefectionEffect.h"
#include "game/movers/Spinner.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "render/ParticleSystem.h"
#include "render/RenderSystem.h"
#include "render/ScreenParticleEffect.h"
#include "render/SpriteRenderer.h"
#include "tween/TweenSystem.h"

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace tumble {

namespace {

// Colours are linear RGB, as the scene's are; the screen effects' are sRGB, as the interface's are.

constexpr int kStars = 5;
constexpr float kStarRing = 0.5f;    // metres from the middle of the ring
constexpr float kStarDrop = 0.2f;    // the ring hangs this far below the effect's place: just over a head
constexpr float kStarSize = 0.46f;   // metres across each star
constexpr float kStarTurns = 0.8f;   // turns per second

constexpr float kEmojiSize = 1.15f;  // metres across: a face of about 55 pixels at 720 lines
// The face sits this far above the place asked for: clear of the name tag over the head.
constexpr float kEmojiLift = 0.75f;
constexpr float kFlashSize = 0.9f;   // metres across before the flash's tweens grow it

// Paper colours of the world confetti (linear).
constexpr std::array<glm::vec4, 5> kPaperColours{{{1.0f, 0.25f, 0.30f, 1.0f},
                                                  {1.0f, 0.75f, 0.05f, 1.0f},
                                                  {0.15f, 0.70f, 0.25f, 1.0f},
                                                  {0.10f, 0.45f, 1.0f, 1.0f},
                                                  {0.85f, 0.25f, 0.95f, 1.0f}}};

// Colours of the interface effects (sRGB, as they appear).
constexpr std::array<glm::vec4, 6> kScreenColours{{{1.0f, 0.35f, 0.40f, 1.0f},
                                                   {1.0f, 0.78f, 0.18f, 1.0f},
                                                   {0.35f, 0.85f, 0.35f, 1.0f},
                                                   {0.30f, 0.65f, 1.0f, 1.0f},
                                                   {0.85f, 0.45f, 1.0f, 1.0f},
                                                   {1.0f, 1.0f, 1.0f, 1.0f}}};

RenderSystem* RenderOf(SceneObject& root) { return RenderSystem::Of(root.GetScene().GetEngine()); }

// Fades in the last fifth of a life.
std::vector<ColourKey> FadeAtEnd(float from) {
  return {{0.0f, glm::vec4(1.0f)}, {from, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
}

// A one-shot system that fires `count` at once and is then only its particles.
ParticleSettings OneBurst(std::uint32_t count, float delay = 0.0f) {
  ParticleSettings s;
  s.capacity = count;
  s.duration = delay + 0.05f;
  s.looping = false;
  s.rateOverTime = 0.0f;
  s.bursts = {{delay, count}};
  return s;
}

// Gold stars on a ring that turns over the head. The ring's Spinner starts at a random angle from
// the game's source, one draw per stun, as it always has: headless matches of a seed stay as they were.
Template MakeStunStarsTemplate() {
  Template stars;
  stars.name = "StunStars";
  stars.build = [](SceneObject& root) {
    Scene& scene = root.GetScene();
    const Texture* star = EffectPicture(RenderOf(root), kFxStar);
    SceneObject& ring = scene.CreateObject("Ring", &root);
    ring.SetLocalPosition({0.0f, -kStarDrop, 0.0f});
    ring.AddComponent<Spinner>().Speed = kStarTurns;
    for (int i = 0; i < kStars; ++i) {
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(kStars);
      SceneObject& object = scene.CreateObject("Star" + std::to_string(i + 1), &ring);
      // Alternate heights give the ring a wobble as it turns.
      object.SetLocalPosition({kStarRing * std::sin(angle), (i % 2 == 0 ? 0.06f : -0.06f), kStarRing * std::cos(angle)});
      auto& sprite = object.AddComponent<SpriteRenderer>(star, glm::vec2(kStarSize));
      sprite.SetRoll(static_cast<float>(i) * 27.0f);
    }
  };
  return stars;
}

Template MakeConfettiTemplate() {
  Template confetti;
  confetti.name = "Confetti";
  confetti.build = [](SceneObject& root) {
    const Texture* paper = EffectPicture(RenderOf(root), kFxPaper);
    for (std::size_t i = 0; i < kPaperColours.size(); ++i) {
      ParticleSettings s = OneBurst(28);
      s.shape = EmitterShape::Cone;
      s.radius = 0.3f;
      s.coneAngle = 32.0f;
      s.startSpeed = {6.0f, 10.5f};
      s.startSize = {0.22f, 0.32f};
      s.startLifetime = {2.4f, 3.4f};
      s.startRotation = {0.0f, 360.0f};
      s.angularSpeed = {-240.0f, 240.0f};
      s.flipSpeed = 1.6f;
      s.startColourA = s.startColourB = kPaperColours[i];
      s.gravity = {0.0f, -7.0f, 0.0f};
      s.drag = 1.4f;
      s.colourOverLife = FadeAtEnd(0.8f);
      s.texture = paper;
      root.GetScene().CreateObject("Paper" + std::to_string(i + 1), &root).AddComponent<ParticleSystem>(std::move(s));
    }
  };
  return confetti;
}

Template MakeFireworksBurstTemplate() {
  Template burst;
  burst.name = "FireworksBurst";
  burst.build = [](SceneObject& root) {
    RenderSystem* render = RenderOf(root);
    ParticleSettings flash = OneBurst(1);
    flash.startSpeed = {0.0f, 0.0f};
    flash.startSize = {2.2f, 2.2f};
    flash.startLifetime = {0.28f, 0.28f};
    flash.startRotation = {0.0f, 45.0f};
    flash.startColourA = flash.startColourB = {1.6f, 1.3f, 0.8f, 1.0f};
    flash.sizeOverLife = {{0.0f, 0.6f}, {1.0f, 1.5f}};
    flash.colourOverLife = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    flash.blend = EffectBlend::Additive;
    flash.texture = EffectPicture(render, kFxBurst);
    root.GetScene().CreateObject("Flash", &root).AddComponent<ParticleSystem>(std::move(flash));

    ParticleSettings sparks = OneBurst(90);
    sparks.shape = EmitterShape::Sphere;
    sparks.radius = 0.15f;
    sparks.startSpeed = {3.5f, 7.5f};
    sparks.startSize = {0.2f, 0.32f};
    sparks.startLifetime = {0.7f, 1.2f};
    sparks.startColourA = {1.0f, 0.75f, 0.08f, 1.0f};
    sparks.startColourB = {1.0f, 0.3f, 0.04f, 1.0f};
    sparks.gravity = {0.0f, -3.0f, 0.0f};
    sparks.drag = 2.2f;
    sparks.sizeOverLife = {{0.0f, 1.0f}, {1.0f, 0.25f}};
    sparks.colourOverLife = FadeAtEnd(0.55f);
    // Laid over, not added: added light would wash out to white over the pale floor.
    sparks.texture = EffectPicture(render, kFxSpark);
    root.GetScene().CreateObject("Sparks", &root).AddComponent<ParticleSystem>(std::move(sparks));
  };
  return burst;
}

Template MakeFireworksGlitterTemplate() {
  Template glitter;
  glitter.name = "FireworksGlitter";
  glitter.build = [](SceneObject& root) {
    const Texture* spark = EffectPicture(RenderOf(root), kFxSpark);
    const std::array<std::pair<glm::vec4, glm::vec4>, 2> colours{{{{1.0f, 0.1f, 0.5f, 1.0f}, {0.8f, 0.2f, 1.0f, 1.0f}},
                                                                  {{0.05f, 0.6f, 1.0f, 1.0f}, {0.1f, 0.9f, 0.6f, 1.0f}}}};
    for (std::size_t i = 0; i < colours.size(); ++i) {
      // The second ring a little later than the first: the burst crackles on.
      ParticleSettings s = OneBurst(60, 0.18f + 0.12f * static_cast<float>(i));
      s.shape = EmitterShape::Sphere;
      s.radius = 0.6f;
      s.startSpeed = {1.5f, 4.0f};
      s.startSize = {0.16f, 0.26f};
      s.startLifetime = {0.9f, 1.5f};
      s.startColourA = colours[i].first;
      s.startColourB = colours[i].second;
      s.gravity = {0.0f, -1.6f, 0.0f};
      s.drag = 1.6f;
      // A twinkle: the alpha dips and comes back before the fade.
      s.colourOverLife = {{0.0f, glm::vec4(1.0f)},
                          {0.3f, glm::vec4(1.0f, 1.0f, 1.0f, 0.35f)},
                          {0.45f, glm::vec4(1.0f)},
                          {0.7f, glm::vec4(1.0f, 1.0f, 1.0f, 0.45f)},
                          {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
      s.texture = spark;
      root.GetScene().CreateObject("Glitter" + std::to_string(i + 1), &root).AddComponent<ParticleSystem>(std::move(s));
    }
  };
  return glitter;
}

// The face pops out of nothing (an overshooting scale on its own object, since the effects manager sets
// the root's scale) and rides with the character.
Template MakeEmojiTemplate(std::string name, std::string_view face) {
  Template emoji;
  emoji.name = std::move(name);
  emoji.build = [face](SceneObject& root) {
    SceneObject& object = root.GetScene().CreateObject("Face", &root);
    object.SetLocalPosition({0.0f, kEmojiLift, 0.0f});
    object.AddComponent<SpriteRenderer>(EffectPicture(RenderOf(root), face), glm::vec2(kEmojiSize));
    object.SetLocalScale(glm::vec3(0.2f));
    if (TweenSystem* tweens = TweenSystem::Of(root.GetScene().GetEngine())) {
      tweens->ScaleTo(object, 1.0f, 0.35f).SetEase(Ease::OutBack);
    }
  };
  return emoji;
}

Template MakeWallFlashTemplate() {
  Template flash;
  flash.name = "WallFlash";
  flash.build = [](SceneObject& root) {
    RenderSystem* render = RenderOf(root);
    Scene& scene = root.GetScene();
    SceneObject& core = scene.CreateObject("Core", &root);
    auto& coreSprite = core.AddComponent<SpriteRenderer>(EffectPicture(render, kFxBurst), glm::vec2(kFlashSize),
                                                         glm::vec4(1.5f, 1.35f, 0.9f, 1.0f));
    coreSprite.SetBlend(EffectBlend::Additive);
    SceneObject& ring = scene.CreateObject("Ring", &root);
    auto& ringSprite = ring.AddComponent<SpriteRenderer>(EffectPicture(render, kFxRing), glm::vec2(kFlashSize),
                                                         glm::vec4(1.0f, 1.0f, 1.0f, 0.95f));
    auto& effect = root.AddComponent<WallRefectionEffect>();
    effect.effect1 = &core;
    effect.effect2 = &ring;
    effect.effect2Sprite = &ringSprite;
  };
  return flash;
}

Template MakeDustPuffTemplate() {
  Template puff;
  puff.name = "DustPuff";
  puff.build = [](SceneObject& root) {
    RenderSystem* render = RenderOf(root);
    ParticleSettings dust = OneBurst(14);
    dust.shape = EmitterShape::Sphere;
    dust.radius = 0.25f;
    dust.startSpeed = {0.8f, 2.2f};
    dust.startSize = {0.6f, 0.9f};
    dust.startLifetime = {0.5f, 0.85f};
    dust.startRotation = {0.0f, 360.0f};
    dust.angularSpeed = {-60.0f, 60.0f};
    // Sandy, a shade darker than the pale floor it rises from.
    dust.startColourA = {0.72f, 0.62f, 0.46f, 0.9f};
    dust.startColourB = {0.58f, 0.5f, 0.38f, 0.9f};
    dust.gravity = {0.0f, 0.8f, 0.0f};
    dust.drag = 3.5f;
    dust.sizeOverLife = {{0.0f, 0.6f}, {1.0f, 1.6f}};
    dust.colourOverLife = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    dust.texture = EffectPicture(render, kFxPuff);
    root.GetScene().CreateObject("Dust", &root).AddComponent<ParticleSystem>(std::move(dust));

    ParticleSettings feathers = OneBurst(7);
    feathers.shape = EmitterShape::Cone;
    feathers.coneAngle = 50.0f;
    feathers.radius = 0.1f;
    feathers.startSpeed = {2.0f, 3.5f};
    feathers.startSize = {0.16f, 0.22f};
    feathers.startLifetime = {0.9f, 1.3f};
    feathers.startRotation = {0.0f, 360.0f};
    feathers.angularSpeed = {-300.0f, 300.0f};
    feathers.flipSpeed = 2.0f;
    feathers.startColourA = {1.0f, 0.8f, 0.15f, 1.0f};
    feathers.startColourB = {1.0f, 0.9f, 0.5f, 1.0f};
    feathers.gravity = {0.0f, -4.0f, 0.0f};
    feathers.drag = 2.5f;
    feathers.colourOverLife = FadeAtEnd(0.7f);
    feathers.texture = EffectPicture(render, kFxPaper);
    root.GetScene().CreateObject("Feathers", &root).AddComponent<ParticleSystem>(std::move(feathers));
  };
  return puff;
}

Template MakeScreenEffectTemplate(std::string name, ScreenEffectStyle style) {
  Template overlay;
  overlay.name = std::move(name);
  overlay.build = [style](SceneObject& root) {
    ScreenEffectSettings s;
    s.style = style;
    s.colours.assign(kScreenColours.begin(), kScreenColours.end());
    if (style == ScreenEffectStyle::Fireworks) {
      s.capacity = 400;
      s.sparkTexture = EffectPicture(RenderOf(root), kFxSpark);
      s.colours.pop_back();  // white sparks read as none against the bright flash
    }
    root.AddComponent<ScreenParticleEffect>(std::move(s));
  };
  return overlay;
}

}  // namespace

void RegisterEffectTemplates(Resources& resources) {
  resources.Register(std::string(kStunStarsTemplatePath), MakeStunStarsTemplate());
  resources.Register(std::string(kConfettiTemplatePath), MakeConfettiTemplate());
  resources.Register(std::string(kFireworksBurstTemplatePath), MakeFireworksBurstTemplate());
  resources.Register(std::string(kFireworksGlitterTemplatePath), MakeFireworksGlitterTemplate());
  resources.Register(std::string(kEmojiHappyTemplatePath), MakeEmojiTemplate("EmojiHappy", kFxEmojiHappy));
  resources.Register(std::string(kEmojiAngryTemplatePath), MakeEmojiTemplate("EmojiAngry", kFxEmojiAngry));
  resources.Register(std::string(kWallFlashTemplatePath), MakeWallFlashTemplate());
  resources.Register(std::string(kDustPuffTemplatePath), MakeDustPuffTemplate());
  resources.Register(std::string(kUiConfettiTemplatePath), MakeScreenEffectTemplate("UiConfetti", ScreenEffectStyle::Confetti));
  resources.Register(std::string(kUiFireworksTemplatePath),
                     MakeScreenEffectTemplate("UiFireworks", ScreenEffectStyle::Fireworks));
}

}  // namespace tumble
