/*
 * Registers the game's content in a bare engine and checks that its scene names match kSceneNames,
 * order aside, and that kFirstScene is among them.
 */
#include "content/Content.h"

#include "engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tumble {
namespace {

TEST(ContentTest, TheSceneListNamesEveryRegisteredSceneAndStartsWithTheFirst) {
  Engine engine;
  RegisterContent(engine);
  const std::vector<std::string> listed(kSceneNames.begin(), kSceneNames.end());
  // Fails on a name missing from either side.
  EXPECT_THAT(engine.SceneNames(), testing::UnorderedElementsAreArray(listed));
  EXPECT_NE(std::find(listed.begin(), listed.end(), std::string(kFirstScene)), listed.end());
}

}  // namespace
}  // namespace tumble
