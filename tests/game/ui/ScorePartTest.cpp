/*
 * Checks how one leaderboard row turns a rank, a name, a score and a player flag into label texts
 * and a marker. Each test builds a row under a canvas in its own engine and fills it through
 * SetName; what Read takes back from the widgets is then compared with the RowView that Shown
 * describes. The last test builds a row by hand with labels left out, to pin what is logged and
 * when.
 */
#include "game/ui/ScorePart.h"

#include "game/ui/ViewRig.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace tumble::test {
namespace {

TEST(ScorePartTest, SetNameWritesRankNameTwoDigitScoreAndTheHighlight) {
  struct Case {
    const char* name;
    std::int32_t rank;
    const char* display;
    std::int32_t counter;
    bool isPlayer;
    RowView expected;
  };
  const Case cases[] = {
      {"zero points are two zeros", 1, "Me", 0, true, Shown("1", "Me", "00", true)},
      {"one digit gets a leading zero", 2, "Bo", 7, false, Shown("2", "Bo", "07", false)},
      {"two digits stay", 3, "Cleo", 10, false, Shown("3", "Cleo", "10", false)},
      {"three digits stay", 6, "Me", 123, true, Shown("6", "Me", "123", true)},
      {"ranks are never padded", 12, "Zed", 99, false, Shown("12", "Zed", "99", false)},
      {"the largest count fits", 1, "Ada", std::numeric_limits<std::int32_t>::max(), false,
       Shown("1", "Ada", "2147483647", false)},
      {"an empty name", 4, "", 5, false, Shown("4", "", "05", false)},
  };
  Engine engine;
  SceneObject& canvas = MakeCanvas(engine.GetScene());
  ScorePart& row = MakeScoreRow(engine.GetScene(), canvas, "Row");
  // One row serves all cases, so each call must also overwrite what the one before left: the
  // marker goes on, off, off, on over the first four.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    row.SetName(c.rank, c.display, c.counter, c.isPlayer);
    EXPECT_EQ(Read(row), c.expected);
  }
}

TEST(ScorePartTest, TheMarkerFollowsTheLatestCallAndARowWithoutOneIsFilledAllTheSame) {
  Engine engine;
  SceneObject& canvas = MakeCanvas(engine.GetScene());
  ScorePart& marked = MakeScoreRow(engine.GetScene(), canvas, "Marked");
  marked.SetName(1, "Me", 0, true);
  EXPECT_TRUE(marked.MeImage->Enabled());
  marked.SetName(2, "Bo", 0, false);
  EXPECT_FALSE(marked.MeImage->Enabled()) << "a row that moves to another character loses the marker";
  EXPECT_TRUE(marked.MeImage->Object().ActiveSelf()) << "the marker is disabled, not its object hidden";

  ScorePart& plain = MakeScoreRow(engine.GetScene(), canvas, "Plain", false);
  plain.SetName(3, "Me", 4, true);
  RowView expected = Shown("3", "Me", "04", true);
  // Only the marker is taken out of the expectation; the texts must still be written, 4 as "04".
  expected.marker = false;
  EXPECT_EQ(Read(plain), expected);
}

TEST(ScorePartTest, MissingLabelsAreReportedOnCreationAndSkippedAfterwards) {
  Engine engine;
  Scene& scene = engine.GetScene();
  SceneObject& canvas = MakeCanvas(scene);
  LogCapture capture;
  ScorePart* row = nullptr;
  {
    // Score is assigned before the build ends, so the check made on creation finds it and reports
    // just the other three.
    Scene::Build build(scene);
    SceneObject& object = scene.CreateObject("HalfRow", &canvas);
    row = &object.AddComponent<ScorePart>();
    row->Score = &MakeWidget<TextLabel>(scene, object, "Score");
  }
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "HalfRow"));
  // The match includes the semicolon, so nothing is listed after NameDisplay or between the three.
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "BGImage Rank NameDisplay;"));

  row->SetName(1, "Me", 3, true);
  EXPECT_EQ(row->Score->Text(), "03");
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << "filling a half row reports nothing more";

  capture.Clear();
  MakeScoreRow(scene, canvas, "FullRow", false);
  EXPECT_EQ(capture.Lines().size(), 0u) << "a row without the optional marker is complete";
}

}  // namespace
}  // namespace tumble::test
