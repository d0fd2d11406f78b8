// The soccer match's interface manager, summary and goal feedback on a small soccer match whose goals the
// tests score themselves.

#include "game/soccer/SoccerMatchRig.h"
#include "game/ui/CountDownDisplay.h"
#include "game/ui/SoccerVFXView.h"
#include "game/ui/SummaryView.h"
#include "game/ui/UIManagerSoccerMode.h"
#include "game/ui/VideoTestMode.h"
#include "game/ui/ViewRig.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "tween/TweenSystem.h"
#include "widgets/Image.h"
#include "widgets/RectTransform.h"
#include "widgets/TextLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

using GameplayState = LevelManagerSoccerMode::GameplayState;

/// Where the negative banner is laid out: a shake must come back to it.
constexpr glm::vec2 kNegativeAt{10.0f, -120.0f};

/// The soccer interface's panels on a small match, fields set in one build as a loaded scene has them.
class SoccerInterfaceTest : public ::testing::Test {
public:
  // The build scope lasts until the constructor returns, so the views and the interface manager
  // are created with their references already set. The fireworks are made and hidden before it,
  // which lets a test tell a goal that lights them from their starting state.
  SoccerInterfaceTest() {
    Scene& scene = match.engine.GetScene();
    fireworks = &scene.CreateObject("UiFireworks");
    fireworks->SetActive(false);
    match.fx->uiFireWorksFX = fireworks;
    SceneObject& canvas = MakeCanvas(scene);
    Scene::Build build(scene);
    initial = &MakeWidget<TextLabel>(scene, canvas, "InitialCountDown").Object().AddComponent<CountDownDisplay>();
    clock = &MakeWidget<TextLabel>(scene, canvas, "GameCountDown").Object().AddComponent<CountDownDisplay>();
    SceneObject& feedback = scene.CreateObject("GoalFeedback", &canvas);
    feedback.AddComponent<RectTransform>();
    vfx = &feedback.AddComponent<SoccerVFXView>();
    vfx->Positive = &MakeWidget<Image>(scene, feedback, "Positive");
    vfx->Negative = &MakeWidget<Image>(scene, feedback, "Negative");
    vfx->NameField = &MakeWidget<TextLabel>(scene, feedback, "Name");
    vfx->MyScore = &MakeWidget<TextLabel>(scene, feedback, "Mine");
    vfx->TheirScore = &MakeWidget<TextLabel>(scene, feedback, "Theirs");
    // The position is away from zero on both axes, so a shake that came back to the origin instead
    // of to its start would be noticed.
    vfx->Negative->Object().GetComponent<RectTransform>()->anchoredPosition = kNegativeAt;
    SceneObject& summaryObject = scene.CreateObject("Summary", &canvas);
    summaryObject.AddComponent<RectTransform>();
    summary = &summaryObject.AddComponent<SummaryView>();
    summary->OutcomeField = &MakeWidget<TextLabel>(scene, summaryObject, "Outcome");
    ui = &scene.CreateObject("UIManagerSoccerMode").AddComponent<UIManagerSoccerMode>();
    ui->levelManager = match.manager;
    ui->InitialCountDownDisplay = initial;
    ui->GameCountDownDisplay = clock;
    ui->VFXView = vfx;
    ui->Summary = summary;
  }

  /// Which panels show, as "countdown clock vfx summary" flags.
  std::string Panels() const {
    std::string out;
    // The casts give the braced list one common element type, which the three different panel
    // classes would not have by themselves.
    for (const Component* panel : {static_cast<const Component*>(initial), static_cast<const Component*>(clock),
                                   static_cast<const Component*>(vfx), static_cast<const Component*>(summary)}) {
      out += panel->Object().ActiveSelf() ? '1' : '0';
    }
    return out;
  }
  float PositiveAlpha() const { return vfx->Positive->Alpha(); }
  glm::vec2 NegativeAt() const { return vfx->Negative->Object().GetComponent<RectTransform>()->anchoredPosition; }
  // Reads the widget's own flag, so a label can count as shown while the panel around it is
  // hidden.
  bool Shown(const Component* widget) const { return widget->Object().ActiveSelf(); }
  // Rounds to the nearest frame of a sixtieth: 0.4 s gives 24. Cutting off instead could lose a
  // frame when the float product lands just below a whole number.
  void Seconds(float seconds) { match.Frames(static_cast<int>(std::lround(seconds * 60.0f))); }

  // Declared before the tween system, which takes its engine: members are built in this order and
  // destroyed in reverse, so the tweens go first.
  SoccerMatch match;
  TweenSystem tweens{match.engine};
  SceneObject* fireworks = nullptr;
  CountDownDisplay* initial = nullptr;
  CountDownDisplay* clock = nullptr;
  SoccerVFXView* vfx = nullptr;
  SummaryView* summary = nullptr;
  UIManagerSoccerMode* ui = nullptr;
};

TEST_F(SoccerInterfaceTest, ThePanelsFollowTheMatchStates) {
  EXPECT_EQ(Panels(), "0000") << "all hidden on creation";
  EXPECT_EQ(UIManagerSoccerMode::Instance(), ui);
  match.Frames(1);
  struct Step {
    const char* moment;
    GameState state;
    const char* panels;
  };
  // The steps build on one another. The second Idle comes while the countdown shows and expects it
  // to stay, which tells a state that is ignored from one that hides everything.
  const Step steps[] = {
      {"idle changes nothing", GameState::Idle, "0000"},
      {"countdown", GameState::Countdown, "1000"},
      {"idle again", GameState::Idle, "1000"},
      {"play", GameState::GamePlay, "0110"},
      {"end", GameState::End, "0001"},
  };
  for (const Step& step : steps) {
    // Raised by hand, so the panels answer to the event alone and no match has to be played
    // through.
    match.manager->GameStateChanged.Raise(step.state);
    EXPECT_EQ(Panels(), step.panels) << step.moment;
  }
}

TEST_F(SoccerInterfaceTest, TheFirstStartRecordsTheTutorialAndALaterOneChangesNothing) {
  ASSERT_FALSE(match.save->IsTutorialDone());
  // The record is made in the first frame, not on creation: the interface manager already exists
  // when the flag is found unset above.
  match.Frames(1);
  EXPECT_TRUE(match.save->IsTutorialDone());
  match.engine.Settings().SetInt("TutorialDone", 7);  // not what RecordTutorialDone writes
  auto& second = match.engine.GetScene().CreateObject("Another").AddComponent<UIManagerSoccerMode>();
  // This manager is created outside a build, so its creation is over by now; the field is still
  // set in time for its start in the next frame.
  second.levelManager = match.manager;
  match.Frames(1);
  EXPECT_EQ(match.engine.Settings().GetInt("TutorialDone", 0), 7) << "a done tutorial is not written again";
  EXPECT_EQ(UIManagerSoccerMode::Instance(), &second) << "the newest manager is the instance";
}

TEST_F(SoccerInterfaceTest, AGoalOfOurSideBlinksThePositiveBannerEveryOnePointThreeSecondsWithTheFireworks) {
  ASSERT_TRUE(match.KickOff());
  ASSERT_EQ(Panels(), "0110");
  match.BallInto(*match.theirGoal);
  EXPECT_TRUE(Shown(vfx->Positive.Get()));
  EXPECT_FALSE(Shown(vfx->Negative.Get()));
  EXPECT_FALSE(Shown(vfx->NameField.Get())) << "nobody touched the ball: no name";
  EXPECT_EQ(vfx->MyScore->Text(), "1");
  EXPECT_TRUE(fireworks->ActiveSelf());
  // The sequence is an optional, and the assertion ends the test before an empty one is
  // dereferenced.
  ASSERT_TRUE(vfx->PositiveSequence().has_value());
  EXPECT_NEAR(vfx->PositiveSequence()->Duration(), 1.3f, 1e-5f);
  // Shown, fading out, hidden, fading in; and the same again in the next cycle.
  struct Sample {
    float at;  // seconds since the goal
    float low;
    float high;
  };
  // Readings in mid-fade accept a wide band, as only being partly visible matters there; shown and
  // hidden must be exact. The last two times are 0.25 and 0.9 plus one cycle of 1.3 s, so they
  // repeat the first and third readings.
  const Sample samples[] = {{0.25f, 1.0f, 1.0f}, {0.65f, 0.05f, 0.95f}, {0.9f, 0.0f, 0.0f},
                            {1.15f, 0.05f, 0.95f}, {1.55f, 1.0f, 1.0f}, {2.2f, 0.0f, 0.0f}};
  float now = 0.0f;
  for (const Sample& sample : samples) {
    // Runs only the time since the previous sample, which is why the samples must stand in rising
    // order.
    Seconds(sample.at - now);
    now = sample.at;
    EXPECT_GE(PositiveAlpha(), sample.low) << "at " << sample.at << " s";
    EXPECT_LE(PositiveAlpha(), sample.high) << "at " << sample.at << " s";
  }
  EXPECT_TRUE(vfx->PositiveSequence()->IsActive()) << "it loops until cleared";
}

TEST_F(SoccerInterfaceTest, AGoalOfTheirsShakesTheNegativeBannerForTwoSecondsBackToWhereItStood) {
  ASSERT_TRUE(match.KickOff());
  match.BallInto(*match.myGoal);
  EXPECT_TRUE(Shown(vfx->Negative.Get()));
  EXPECT_FALSE(Shown(vfx->Positive.Get()));
  EXPECT_EQ(vfx->TheirScore->Text(), "1");
  EXPECT_FALSE(fireworks->ActiveSelf()) << "no fireworks for their goal";
  ASSERT_TRUE(vfx->NegativeSequence().has_value());
  EXPECT_NEAR(vfx->NegativeSequence()->Duration(), SoccerVFXView::kShakeSeconds, 1e-5f);
  float farthest = 0.0f;
  // 110 frames are about 1.83 s, so every reading falls within the two seconds of the shake.
  for (int frame = 0; frame < 110; ++frame) {
    match.Frames(1);
    const glm::vec2 off = NegativeAt() - kNegativeAt;
    farthest = std::max(farthest, std::max(std::abs(off.x), std::abs(off.y)));
    EXPECT_LE(std::abs(off.x), SoccerVFXView::kShakeStrength + 1e-3f);
    EXPECT_LE(std::abs(off.y), SoccerVFXView::kShakeStrength + 1e-3f);
  }
  // The limits in the loop would also hold for a banner that never moves, so it must have gone at
  // least a quarter of the strength on one axis.
  EXPECT_GT(farthest, 0.25f * SoccerVFXView::kShakeStrength) << "it shakes";
  // 18 more frames make 128, about 2.13 s: past the end of the shake, so the position can be
  // compared exactly.
  Seconds(0.3f);
  EXPECT_EQ(NegativeAt(), kNegativeAt) << "and ends where it began";
  EXPECT_FALSE(vfx->NegativeSequence()->IsActive()) << "it does not loop";
}

TEST_F(SoccerInterfaceTest, TheKickOffResetClearsBannersSequencesAndFireworks) {
  ASSERT_TRUE(match.KickOff());
  match.BallInto(*match.theirGoal);
  match.Frames(1);
  match.BallInto(*match.myGoal);  // in the ceremony: counts for nothing
  // The limit of 400 frames keeps a match that never resets from hanging the test; the assertion
  // after the loop tells which way it ended.
  for (int i = 0; i < 400 && match.manager->CurrentGameplayState() != GameplayState::Waiting; ++i) match.Frames(1);
  ASSERT_EQ(match.manager->CurrentGameplayState(), GameplayState::Waiting);
  EXPECT_FALSE(Shown(vfx->Positive.Get()));
  EXPECT_FALSE(Shown(vfx->Negative.Get()));
  EXPECT_FALSE(Shown(vfx->NameField.Get()));
  EXPECT_FALSE(fireworks->ActiveSelf());
  // Clearing empties the optional. A shake that runs out by itself is different: its sequence is
  // still there, only no longer active.
  EXPECT_FALSE(vfx->PositiveSequence().has_value());
  EXPECT_EQ(PositiveAlpha(), 1.0f) << "the blink was completed, not left half faded";
  EXPECT_EQ(vfx->MyScore->Text(), "1") << "the score stays";
}

struct OutcomeCase {
  const char* name;
  int mine;
  int theirs;
  const char* text;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// the struct; a failing case is then reported by its name.
void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

// Each case gets a fixture of its own, so the score starts from nil every time.
class SummaryOutcome : public SoccerInterfaceTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(SummaryOutcome, TheWordTwoLineBreaksAndTheScoreWithOurSideFirst) {
  const OutcomeCase& c = GetParam();
  ASSERT_TRUE(match.KickOff());
  // Goals count only in play: each one waits for the kick-off after it.
  const auto score = [this](SceneObject& goal) {
    // The first goal finds play already running and waits for nothing. If the wait runs out, the
    // goal does not count and the score assertions below fail.
    for (int i = 0; i < 400 && match.manager->CurrentGameplayState() != GameplayState::Playing; ++i) match.Frames(1);
    match.BallInto(goal);
  };
  for (int i = 0; i < c.mine; ++i) score(*match.theirGoal);
  for (int i = 0; i < c.theirs; ++i) score(*match.myGoal);
  // Both totals are checked before the summary is, so a goal that was not counted is not mistaken
  // for a wrong text.
  ASSERT_EQ(match.manager->MyScore(), c.mine);
  ASSERT_EQ(match.manager->TheirScore(), c.theirs);
  // Raising the end by hand writes the summary at once, without playing out the remaining time.
  match.manager->GameStateChanged.Raise(GameState::End);
  EXPECT_EQ(summary->OutcomeField->Text(), c.text);
  EXPECT_TRUE(summary->Object().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SummaryOutcome,
                         ::testing::Values(OutcomeCase{"nil all", 0, 0, "DRAW\n\n0 : 0"},
                                           OutcomeCase{"won", 2, 1, "WIN!\n\n2 : 1"},
                                           OutcomeCase{"lost", 2, 3, "LOSE :(\n\n2 : 3"},
                                           OutcomeCase{"level", 1, 1, "DRAW\n\n1 : 1"}));

struct RotationCase {
  const char* name;
  std::size_t characters;        // in the catalogue
  std::vector<int> selectedAt;   // the selected id 10, 30, 50 and 70 s into play
};

void PrintTo(const RotationCase& c, std::ostream* out) { *out << c.name; }

class VideoTestRotation : public SoccerInterfaceTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(VideoTestRotation, ATwoMinuteMatchWithoutReadOutsWhoseCharacterChangesEveryTwentySeconds) {
  const RotationCase& c = GetParam();
  std::vector<SoccerModeData::CharacterData>& characters = match.catalogue->AvailableCharacters;
  // Cuts a longer catalogue down to the case's size. A shorter one stays whole and the loop below
  // fills it up with ids from 11, so an added third character has the id that the three-character
  // case expects.
  characters.resize(std::min(characters.size(), c.characters));
  for (int id = 11; characters.size() < c.characters; ++id) {
    // The added characters take over the first one's unlock condition, so they are as available as
    // it is.
    characters.emplace_back(SoccerModeData::CharacterData::Definition{
        .id = id, .prefabPath = "Test/Footballer", .unlockCondition = characters.front().Condition()});
  }
  // Added before the kick-off because it decides the match length, which the timer shows as soon
  // as play begins.
  auto& demo = match.engine.GetScene().CreateObject("VideoTestMode").AddComponent<VideoTestMode>();
  demo.levelManager = match.manager;
  demo.uiManager = ui;
  ASSERT_TRUE(match.KickOff());
  EXPECT_NEAR(match.manager->Timer(), VideoTestMode::kDuration, 0.5f);
  match.Frames(1);
  EXPECT_FALSE(Shown(vfx->MyScore.Get()));
  EXPECT_FALSE(Shown(vfx->TheirScore.Get()));
  EXPECT_FALSE(Shown(clock));
  EXPECT_TRUE(Shown(vfx)) << "the panel itself stays for the banners";

  std::vector<int> selected;
  for (int i = 0; i < 4; ++i) {
    // The readings at 10, 30, 50 and 70 s lie halfway between the changes, so a frame more or less
    // does not matter. With three characters 8 comes at 20 s and 11 at 40 s; at 60 s none is left,
    // and 11 stays.
    Seconds(i == 0 ? 10.0f : 20.0f);
    selected.push_back(match.save->GetSelectedCharacterID());
    const CharacterThirdPerson* player = match.manager->CharacterSelected();
    // Ends the test before a missing character is dereferenced in the next check.
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->userControl(), match.manager->PlayerController.Get()) << "the player steers the new one";
  }
  EXPECT_EQ(selected, c.selectedAt);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, VideoTestRotation,
    ::testing::Values(RotationCase{"one character never changes", 1, {5, 5, 5, 5}},
                      RotationCase{"two: the second from 20 s", 2, {5, 8, 8, 8}},
                      RotationCase{"three: one every 20 s, the last stays", 3, {5, 8, 11, 11}}));

}  // namespace
}  // namespace tumble::test
