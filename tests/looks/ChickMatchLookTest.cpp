// The chick match drawn with OpenGL and read back: the floor, the player's colour and the player's shadow
// are where the camera's projection and the sun say they are. Skipped where no OpenGL 3.3 context can be
// made (run under xvfb-run, or with SDL's offscreen driver).

#include "render/GlTestContext.h"

#include "app/GameSystems.h"
#include "content/Content.h"
#include "content/chickmatch/GamePlayScene.h"
#include "content/characters/HumanoidRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/match/LevelManager.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "puppet/Muscle.h"
#include "puppet/Puppet.h"
#include "render/Camera.h"
#include "render/GlRenderBackend.h"
#include "widgets/Canvas.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Pixel {
  float r = 0.0f, g = 0.0f, b = 0.0f;
  float Luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

// At both qualities: the colours and the shadow are the same, only the edges differ.
class ChickMatchLook : public ::testing::TestWithParam<RenderQuality> {};

TEST_P(ChickMatchLook, FloorPlayerAndShadowLandWhereTheProjectionSays) {
  std::string whyNot;
  const std::unique_ptr<GlTestContext> context = GlTestContext::Create(kWidth, kHeight, whyNot);
  if (!context) GTEST_SKIP() << "no OpenGL 3.3 context: " << whyNot;

  Engine engine(EngineOptions{.seed = 3});
  std::unique_ptr<GlRenderBackend> created = GlRenderBackend::Create(GetParam());
  ASSERT_NE(created, nullptr);
  GlRenderBackend& backend = *created;
  GameSystems systems(engine, std::move(created));
  engine.GetInput().SetScreenSize({kWidth, kHeight});
  RegisterContent(engine);
  ASSERT_TRUE(engine.LoadSceneNow(std::string(kGamePlaySceneName)));
  // The arena's own look: the interface stays off the pixels read here.
  for (SceneObject* root : engine.GetScene().Roots()) {
    if (root->GetComponent<Canvas>() != nullptr) root->SetActive(false);
  }
  for (int frame = 0; frame < 60; ++frame) engine.RunFrame(1.0f / 60.0f);  // roster built, everyone standing

  const LevelManager* manager = engine.GetScene().FindComponent<LevelManager>();
  ASSERT_NE(manager, nullptr);
  const CharacterThirdPerson& me = *manager->AllCharactersAndControllers().front().first;
  const HumanoidRig& rig = *me.Object().Parent()->GetComponent<HumanoidRig>();
  const Camera* camera = Camera::Main(engine);
  ASSERT_NE(camera, nullptr);

  const std::vector<std::uint8_t> pixels = backend.ReadPixels(kWidth, kHeight);
  const auto at = [&](const glm::vec3& world) {
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    const int x = static_cast<int>(screen.x);
    const int y = static_cast<int>(screen.y);
    EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight && screen.z > 0.0f) << "off screen";
    const std::size_t i = 4 * (static_cast<std::size_t>(std::clamp(y, 0, kHeight - 1)) * kWidth +
                               static_cast<std::size_t>(std::clamp(x, 0, kWidth - 1)));
    return Pixel{pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f};
  };

  // The player's chest shows its roster colour (orange: red over green over blue).
  const glm::vec3 chest = rig.GetPuppet()->FindMuscle("Spine")->Object().Position();
  const Pixel body = at(chest);
  std::printf("chest (%.2f, %.2f, %.2f), roster colour (%.2f, %.2f, %.2f)\n", body.r, body.g, body.b, rig.Colour().r,
              rig.Colour().g, rig.Colour().b);
  EXPECT_GT(body.r, body.g + 0.1f);
  EXPECT_GT(body.g, body.b);

  // The floor beside the player, on the sun's side, is the pale green floor.
  const glm::vec3 sun = systems.rendering.Lighting().sunDirection;
  const glm::vec3 towardSun = glm::normalize(glm::vec3(-sun.x, 0.0f, -sun.z));
  const glm::vec3 feet = me.Object().Position();
  const Pixel litA = at(feet + 1.5f * towardSun);
  const Pixel litB = at(feet + 2.5f * towardSun);
  EXPECT_GT(litA.g, litA.r);
  EXPECT_GT(litA.g, litA.b);

  // The head's shadow falls along the sun onto the floor, darker than the lit floor around.
  const glm::vec3 head = rig.GetPuppet()->FindMuscle("Head")->Object().Position();
  const glm::vec3 shadow = head + sun * (head.y / -sun.y);
  const Pixel dark = at(shadow);
  std::printf("floor lit %.3f / %.3f, head's shadow %.3f\n", litA.Luminance(), litB.Luminance(), dark.Luminance());
  EXPECT_LT(dark.Luminance(), 0.8f * std::min(litA.Luminance(), litB.Luminance()));
}

INSTANTIATE_TEST_SUITE_P(Qualities, ChickMatchLook, BothQualities(), QualityCaseName);

}  // namespace
}  // namespace tumble::test
