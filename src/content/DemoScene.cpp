#include "content/DemoScene.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "physics/BoxCollider.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"

namespace tumble {

namespace {

/// Walks to a random point of its area, rests, and picks the next one.
class Wanderer : public Component {
public:
  float speed = 2.0f;      ///< metres per second
  float halfExtent = 5.0f; ///< the area is a square of twice this side around the origin
  float rest = 0.5f;       ///< seconds between walks
  int walks = 0;

protected:
  void OnFirstActivation() override { StartRoutine(Wander()); }

private:
  Routine Wander() {
    for (;;) {
      Random& random = GetRandom();
      const float x = random.Range(-halfExtent, halfExtent);
      const float z = random.Range(-halfExtent, halfExtent);
      const glm::vec3 goal(x, 0.0f, z);
      while (!VectorsEqual(Object().Position(), goal)) {
        Object().SetPosition(MoveTowards(Object().Position(), goal, speed * GetTime().DeltaTime()));
        co_await NextFrame{};
      }
      ++walks;
      co_await Seconds{rest};
    }
  }
};

/// Says every few seconds how far the wanderers have got.
class DemoClock : public Component {
public:
  float interval = 5.0f;  ///< seconds of game time between reports

protected:
  void OnFirstActivation() override { StartRoutine(Report()); }

private:
  Routine Report() {
    std::vector<Wanderer*> wanderers;
    for (;;) {
      co_await Seconds{interval};
      int walks = 0;
      for (SceneObject* root : GetScene().Roots()) {
        root->GetComponentsInChildren(wanderers);
        for (const Wanderer* wanderer : wanderers) walks += wanderer->walks;
      }
      Log::Info("Demo: {:.0f} s, {} walks finished", GetTime().GameTime(), walks);
    }
  }
};

}  // namespace

void RegisterDemoScene(Engine& engine) {
  engine.RegisterScene("Demo", [](Scene& scene) {
    scene.CreateObject("Clock").AddComponent<DemoClock>();
    SceneObject& floor = scene.CreateObject("Floor");
    floor.AddComponent<BoxCollider>().SetSize({12.0f, 0.2f, 12.0f});
    for (int i = 0; i < 3; ++i) {
      SceneObject& walker = scene.CreateObject("Wanderer" + std::to_string(i + 1), &floor);
      walker.AddComponent<Wanderer>().speed = 1.5f + static_cast<float>(i);
    }
    // A few balls dropped from different heights, bouncing to rest on the floor.
    for (int i = 0; i < 5; ++i) {
      SceneObject& ball = scene.CreateObject("Ball" + std::to_string(i + 1));
      ball.SetLocalPosition({-4.0f + 2.0f * static_cast<float>(i), 2.0f + static_cast<float>(i), 3.0f});
      auto& sphere = ball.AddComponent<SphereCollider>();
      sphere.SetRadius(0.3f);
      sphere.SetMaterial({.friction = 0.5f, .bounciness = 0.6f});
      ball.AddComponent<RigidBody>().SetMass(0.5f);
    }
  });
}

}  // namespace tumble
