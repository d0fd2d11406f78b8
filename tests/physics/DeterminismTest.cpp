// The same scene must step to the same bits: in one process, and in another run of this binary (which
// runs this same test with kChildVariable set and prints its hash to stdout for the parent to read).

#include "PhysicsFixture.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace tumble::test {
namespace {

constexpr const char* kChildVariable = "TUMBLE_PHYSICS_HASH_CHILD";
constexpr const char* kMarker = "scene-hash: ";

void Mix(std::uint64_t& hash, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) {
    hash ^= (bits >> (8 * i)) & 0xFFu;
    hash *= 1099511628211ull;  // FNV-1a
  }
}

/// Fifty spheres, boxes and capsules dropped in a heap onto a floor, stepped 600 times; the hash of every
/// pose's float bits.
std::uint64_t SceneHash() {
  Engine engine;
  PhysicsWorld physics(engine);
  Scene& scene = engine.GetScene();
  MakeFloorIn(scene, 20.0f);
  std::vector<SceneObject*> bodies;
  for (int i = 0; i < 50; ++i) {
    SceneObject& object = scene.CreateObject("Piece");
    const float x = static_cast<float>(i % 5) * 0.9f - 1.8f;
    const float z = static_cast<float>((i / 5) % 3) * 0.9f - 0.9f;
    object.SetLocalPosition({x + 0.05f * static_cast<float>(i % 3), 1.0f + 0.8f * static_cast<float>(i / 5), z});
    object.SetLocalRotation(glm::angleAxis(0.3f * static_cast<float>(i), glm::normalize(glm::vec3(1.0f, 2.0f, 3.0f))));
    switch (i % 3) {
      case 0: object.AddComponent<SphereCollider>().SetRadius(0.35f); break;
      case 1: object.AddComponent<BoxCollider>().SetSize({0.6f, 0.4f, 0.5f}); break;
      default: object.AddComponent<CapsuleCollider>().SetRadius(0.2f); break;
    }
    object.AddComponent<RigidBody>().SetMass(0.5f + 0.1f * static_cast<float>(i % 4));
    bodies.push_back(&object);
  }
  for (int i = 0; i < 600; ++i) engine.RunFrame(1.0f / 60.0f);
  std::uint64_t hash = 14695981039346656037ull;
  for (const SceneObject* object : bodies) {
    const glm::vec3 p = object->Position();
    const glm::quat q = object->Rotation();
    for (const float value : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) Mix(hash, value);
  }
  return hash;
}

/// Runs this binary again on this one test as the child; its printed hash, or 0 when it failed.
std::uint64_t HashFromAnotherProcess() {
  char self[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return 0;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::string filter = "--gtest_filter=DeterminismTest.SameBitsInTwoEnginesAndTwoProcesses";
  char* argv[] = {self, filter.data(), nullptr};
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  environment.push_back(std::string(kChildVariable) + "=1");
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t got = 0; spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  if (spawned != 0) return 0;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
  const std::size_t at = output.find(kMarker);
  if (at == std::string::npos) return 0;
  return std::strtoull(output.c_str() + at + std::strlen(kMarker), nullptr, 16);
}

TEST(DeterminismTest, SameBitsInTwoEnginesAndTwoProcesses) {
  const std::uint64_t first = SceneHash();
  if (std::getenv(kChildVariable) != nullptr) {
    std::printf("%s%016llx\n", kMarker, static_cast<unsigned long long>(first));
    return;
  }
  EXPECT_EQ(SceneHash(), first) << "a second engine in this process stepped differently";
  EXPECT_EQ(HashFromAnotherProcess(), first) << "another process stepped differently (or failed to run)";
}

}  // namespace
}  // namespace tumble::test
