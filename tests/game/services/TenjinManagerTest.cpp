/*
 * Checks that creating a manager makes it the current instance and that destroying that one clears
 * it.
 */
#include "game/services/TenjinManager.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

namespace tumble {
namespace {

TEST(TenjinManagerTest, TheNewestRegistersOnCreationAndAGoneOneReadsEmpty) {
  Engine engine;
  EXPECT_EQ(TenjinManager::Instance(), nullptr);
  auto& first = engine.GetScene().CreateObject("First").AddComponent<TenjinManager>();
  EXPECT_EQ(TenjinManager::Instance(), &first);
  auto& second = engine.GetScene().CreateObject("Second").AddComponent<TenjinManager>();
  EXPECT_EQ(TenjinManager::Instance(), &second);
  second.Object().Destroy();
  engine.RunFrame(1.0f / 60.0f);
  // Empty although the first manager still exists: the instance does not fall back to an older
  // one.
  EXPECT_EQ(TenjinManager::Instance(), nullptr);
}

}  // namespace
}  // namespace tumble
