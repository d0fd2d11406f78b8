/*
 * Checks how the render quality is chosen from an optional command line value and a stored string,
 * and how many warnings the choice logs.
 */
#include "app/GameRenderer.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

#include <optional>

namespace tumble {
namespace {

// The command line wins, then the stored setting; what is neither leaves the choice to the renderer.
TEST(GameRenderer, TheQualityComesFromTheCommandLineThenTheStore) {
  const struct {
    const char* name;
    std::optional<RenderQuality> commandLine;
    const char* stored;  // nullptr: nothing stored
    std::optional<RenderQuality> chosen;
    int warnings;
  } cases[] = {
      {"nothing asked", std::nullopt, nullptr, std::nullopt, 0},
      {"stored only", std::nullopt, "high", RenderQuality::High, 0},
      {"command line over the store", RenderQuality::Low, "high", RenderQuality::Low, 0},
      {"command line alone", RenderQuality::High, nullptr, RenderQuality::High, 0},
      {"stored nonsense", std::nullopt, "ultra", std::nullopt, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh store for each case, so that a "high" stored by one row cannot answer for a row that
    // stores nothing.
    const std::unique_ptr<SettingsStore> settings = SettingsStore::InMemory();
    if (c.stored != nullptr) {
      ASSERT_TRUE(settings->SetString(GameRenderer::kQualityKey, c.stored));
    }
    // Counts the warnings of this case alone. An unknown stored word such as "ultra" counts as no
    // choice and is reported once; the other rows must stay silent.
    LogCapture log;
    EXPECT_EQ(GameRenderer::ChooseQuality(c.commandLine, *settings), c.chosen);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
  }
}

}  // namespace
}  // namespace tumble
