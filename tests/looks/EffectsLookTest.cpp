// The chick match's effects drawn with OpenGL at 1280×720 and read back, each shown through the scene's
// effects manager beside the player a few seconds into a match (seed 3): the stun stars are gold over
// the head, the emoji are yellow and red over theirs, the flash is brighter than the floor it lands on, the
// world fireworks light the air, the interface confetti and fireworks colour the screen over the
// interface, and a flung body leaves a pale streak. Each picture is also saved as a PNG in the test's
// temporary folder, named with the frame it shows (the path is printed), for a look by eye. Skipped where
// no OpenGL 3.3 context can be made.

#include "render/GlTestContext.h"

#include "app/GameSystems.h"
#include "content/Content.h"
#include "content/chickmatch/GamePlayScene.h"
#include "content/chickmatch/StartPage.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/fx/FXManager.h"
#include "game/match/Eatable.h"
#include "game/match/LevelManager.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "physics/RigidBody.h"
#include "render/Camera.h"
#include "render/GlRenderBackend.h"
#include "render/TrailRenderer.h"
#include "widgets/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const glm::quat kUpright{1.0f, 0.0f, 0.0f, 0.0f};

struct Rgb {
  float r = 0.0f, g = 0.0f, b = 0.0f;
  float Luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

class EffectsLook : public ::testing::Test {
protected:
  void SetUp() override {
    std::string whyNot;
    context = GlTestContext::Create(kWidth, kHeight, whyNot);
    if (!context) GTEST_SKIP() << "no OpenGL 3.3 context: " << whyNot;
    std::unique_ptr<GlRenderBackend> created = GlRenderBackend::Create();
    ASSERT_NE(created, nullptr);
    backend = created.get();
    systems = std::make_unique<GameSystems>(engine, std::move(created));
    engine.GetInput().SetScreenSize({kWidth, kHeight});
    RegisterContent(engine);
    ASSERT_TRUE(engine.LoadSceneNow(std::string(kGamePlaySceneName)));
    Frames(2);
    manager = engine.GetScene().FindComponent<LevelManager>();
    ASSERT_NE(manager, nullptr);
    StartPage* page = engine.GetScene().FindComponent<StartPage>();
    ASSERT_NE(page, nullptr);
    page->PlayButton->Click();
    Frames(240);  // past the countdown, a second into play
    effects = FXManager::Instance();
    ASSERT_NE(effects, nullptr);
    me = manager->AllCharactersAndControllers().front().first.Get();
    ASSERT_NE(me, nullptr);
  }
  void TearDown() override { systems.reset(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine.RunFrame(1.0f / 60.0f);
      ++frame;
    }
  }
  std::string Save(const char* name) const {
    const std::string path = ::testing::TempDir() + "fx_" + name + "_seed3_frame" + std::to_string(frame) + ".png";
    EXPECT_TRUE(backend->SavePng(path, kWidth, kHeight));
    std::printf("saved %s\n", path.c_str());
    return path;
  }
  glm::vec2 OnScreen(const glm::vec3& world) {
    const glm::vec3 screen = Camera::Main(engine)->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }
  /// The colour around a screen point, averaged over a square of `radius` pixels.
  Rgb Around(glm::vec2 at, int radius) const {
    const std::vector<std::uint8_t> pixels = backend->ReadPixels(kWidth, kHeight);
    Rgb sum;
    int n = 0;
    for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y) {
      for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x));
        sum.r += pixels[i] / 255.0f;
        sum.g += pixels[i + 1] / 255.0f;
        sum.b += pixels[i + 2] / 255.0f;
        ++n;
      }
    }
    return n > 0 ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{};
  }
  /// Gold pixels (bright, warm, little blue) in a square of `radius` pixels round a screen point.
  int GoldPixels(glm::vec2 at, int radius) const {
    const std::vector<std::uint8_t> pixels = backend->ReadPixels(kWidth, kHeight);
    int n = 0;
    for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y) {
      for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x));
        n += pixels[i] > 200 && pixels[i + 1] > 140 && pixels[i + 2] < 90 ? 1 : 0;
      }
    }
    return n;
  }
  /// Pixels that differ clearly between two read-backs: what an effect covers, when the frames are one apart.
  static int Changed(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4) {
      const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
      n += d > 90 ? 1 : 0;
    }
    return n;
  }
  std::vector<std::uint8_t> Pixels() const { return backend->ReadPixels(kWidth, kHeight); }
  SceneObject& MyObject() const { return me->Object(); }

  std::unique_ptr<GlTestContext> context;
  Engine engine{EngineOptions{.seed = 3}};
  std::unique_ptr<GameSystems> systems;
  GlRenderBackend* backend = nullptr;
  LevelManager* manager = nullptr;
  FXManager* effects = nullptr;
  CharacterThirdPerson* me = nullptr;
  int frame = 0;
};

TEST_F(EffectsLook, StunStarsAreGoldOverTheHead) {
  const glm::vec3 over = MyObject().Position() + glm::vec3(0.0f, 1.5f, 0.0f);
  const int before = GoldPixels(OnScreen(MyObject().Position() + glm::vec3(0.0f, 1.3f, 0.0f)), 40);
  effects->ShowsStunEffect(MyObject(), over, kUpright, 2.0f);
  Frames(12);
  Save("stun_stars");
  const int ring = GoldPixels(OnScreen(MyObject().Position() + glm::vec3(0.0f, 1.3f, 0.0f)), 40);
  std::printf("gold pixels round the head: before %d, with the stars %d\n", before, ring);
  EXPECT_GT(ring, before + 150) << "five gold stars of some 25 pixels";
}

TEST_F(EffectsLook, EmojiAreYellowAndRedOverTheirCharacter) {
  // The middle of a face hangs 0.75 m over the 2 m asked for, clear of the name tag, wherever the
  // character has gone since.
  const glm::vec3 face{0.0f, 2.75f, 0.0f};
  effects->ShowsEmojiHappy(MyObject(), MyObject().Position() + glm::vec3(0.0f, 2.0f, 0.0f), kUpright, 1.0f);
  Frames(30);
  Save("emoji_happy");
  const Rgb happy = Around(OnScreen(MyObject().Position() + face), 3);
  Frames(31);  // the happy one has gone
  effects->ShowsEmojiAngry(MyObject(), MyObject().Position() + glm::vec3(0.0f, 2.0f, 0.0f), kUpright, 1.0f);
  Frames(30);
  Save("emoji_angry");
  const Rgb angry = Around(OnScreen(MyObject().Position() + face), 3);
  std::printf("happy (%.2f %.2f %.2f), angry (%.2f %.2f %.2f)\n", happy.r, happy.g, happy.b, angry.r, angry.g, angry.b);
  EXPECT_GT(happy.r, 0.6f);
  EXPECT_GT(happy.g, 0.45f);
  EXPECT_LT(happy.b, 0.4f) << "yellow";
  EXPECT_GT(angry.r, angry.g + 0.3f) << "red";
}

TEST_F(EffectsLook, AFlashOutshinesTheFloorAndWorldFireworksLightTheAir) {
  const glm::vec3 spot = MyObject().Position() + glm::vec3(2.0f, 1.0f, 0.0f);
  const float floorBefore = Around(OnScreen(spot), 6).Luminance();
  effects->ShowsWallFlash(spot, kUpright, 0.5f, 2.0f);
  Frames(5);
  Save("wall_flash");
  const float flash = Around(OnScreen(spot), 6).Luminance();
  std::printf("floor %.2f, flash %.2f\n", floorBefore, flash);
  EXPECT_GT(flash, floorBefore + 0.1f);

  const glm::vec3 air = MyObject().Position() + glm::vec3(-2.5f, 2.5f, 1.0f);
  effects->ShowsFireworks(air, kUpright, 0.6f);
  effects->ShowsConfetti(air + glm::vec3(5.0f, -2.5f, 0.0f), kUpright, 0.6f);
  Frames(18);
  Save("world_fireworks_confetti");
  const std::vector<std::uint8_t> shown = Pixels();
  Frames(30);  // both gone after their 0.6 s
  const int covered = Changed(shown, Pixels());
  std::printf("pixels the fireworks and confetti covered: %d\n", covered);
  EXPECT_GT(covered, 8000);
}

TEST_F(EffectsLook, InterfaceConfettiAndFireworksColourTheScreenOverTheInterface) {
  // Each against the next frame with it switched off: the difference is what it drew.
  const auto covered = [this](const auto& hide) {
    const std::vector<std::uint8_t> on = Pixels();
    hide();
    Frames(1);
    return Changed(on, Pixels());
  };
  effects->ShowsUIConfetti();
  Frames(40);
  Save("ui_confetti");
  const int confetti = covered([&] { effects->HidesUIConfetti(); });
  effects->ShowsUIFireworks();
  Frames(40);
  Save("ui_fireworks");
  const int fireworks = covered([&] { effects->HidesUIFireworks(); });
  std::printf("pixels covered: confetti %d, fireworks %d\n", confetti, fireworks);
  EXPECT_GT(confetti, 6000);
  EXPECT_GT(fireworks, 3000);
}

TEST_F(EffectsLook, AFlungBodyLeavesAStreak) {
  // The streak hangs from the hips, the body the whole ragdoll hangs from.
  TrailRenderer* trail = MyObject().Parent()->GetComponentInChildren<TrailRenderer>();
  ASSERT_NE(trail, nullptr);
  RigidBody* hips = trail->Object().GetComponent<RigidBody>();
  ASSERT_NE(hips, nullptr);
  EXPECT_EQ(trail->PointCount(), 0u) << "standing, no streak";
  // As the bull's meal throws a body: eaten (the puppet lets go of its pins), then blown away.
  Eatable* eatable = me->GetComponent<Eatable>();
  ASSERT_NE(eatable, nullptr);
  eatable->Eat();
  Frames(1);
  // The bull's own blast: 70 kN over a step from a metre beside the body, lowered 5 m.
  hips->AddExplosionForce(70000.0f, hips->Object().Position() + glm::vec3(-1.0f, 0.0f, -0.5f), 50.0f, 5.0f);
  Frames(9);
  Save("trail");
  EXPECT_GT(trail->PointCount(), 3u);
}

}  // namespace
}  // namespace tumble::test
