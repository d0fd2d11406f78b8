/*
 * Runs real chick matches with a full interface built around them and checks what the interface
 * manager shows, hides and listens to in each match state. UiMatch builds the scene and hands the
 * views to the manager; Reach then drives the match forward, and the tests read the result through
 * ReadPanels for the panel flags or Observe for a wider snapshot. Snapshots compare field by
 * field, so a test can show that nothing changed, or that only one view's part differs. The
 * manager starts listening in the first frame, so a state raised before it goes unseen.
 */
#include "game/ui/UIManager.h"

#include "game/characters/VirtualJoystickController.h"
#include "game/characters/VirtualJoystickControllerWithAction.h"
#include "game/characters/VirtualJoystickDisplay.h"
#include "game/match/ChickMatchRig.h"
#include "game/ui/CountDownDisplay.h"
#include "game/ui/ViewRig.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "render/Camera.h"
#include "widgets/Canvas.h"
#include "widgets/RectTransform.h"
#include "widgets/TextLabel.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

/// What a countdown label reads until a display writes it.
constexpr const char* kNoDigits = "--";
/// Where the joystick picture's base sits until the display moves it, interface units.
constexpr glm::vec2 kBaseAsLaidOut{150.0f, 0.0f};
/// The match length: the clock reads "4" at play and "3" a second and a half later.
constexpr float kGameSeconds = 4.0f;

/// A keyboard or pad source: derived from the base source like the touch joysticks, but not one of them.
class PadControl : public UserControlThirdPerson {};

/// The human player's control source.
enum class Source { Rig, Pad, Joystick, JoystickWithAction };

/// Which of the four panels show.
struct Panels {
  // Omitted flags stay false, so an initialiser such as {.clock = true} means the clock and
  // nothing else.
  bool initialCountDown = false;
  bool clock = false;
  bool joystick = false;
  bool summary = false;

  friend bool operator==(const Panels&, const Panels&) = default;
  // GoogleTest prints a failed comparison through this operator; without it the flags would come
  // out as raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const Panels& p) {
    return out << "{countdown " << p.initialCountDown << ", clock " << p.clock << ", joystick " << p.joystick
               << ", summary " << p.summary << "}";
  }
};

constexpr Panels kNoPanel{};
constexpr Panels kAllPanels{true, true, true, true};

/// Everything the views show or listen to at one moment.
struct Observation {
  // Observe fills this struct by position, so a field added or moved here must be added or moved
  // there too.
  Panels panels;
  std::string countdownText;
  std::string clockText;
  std::size_t markers = 0;
  std::vector<RowView> leaderboard;
  std::vector<std::string> resultNames;  // as the labels read, shown or not
  // Listener counts can take in subscribers other than the views, such as the match manager, so
  // tests compare them with another reading instead of a fixed number.
  std::size_t smashListeners = 0;
  std::size_t chickListeners = 0;
  std::size_t mealListeners = 0;  // of the bull's eater
  // Counted over the whole scene, the match's own routines included; tests that compare whole
  // snapshots from different states overwrite this field first.
  std::size_t routines = 0;

  friend bool operator==(const Observation&, const Observation&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Observation& o) {
    out << o.panels << " countdown '" << o.countdownText << "' clock '" << o.clockText << "' markers " << o.markers
        << " listeners (smash " << o.smashListeners << ", chick " << o.chickListeners << ", meal " << o.mealListeners
        << ") routines " << o.routines << "\n leaderboard:";
    for (const RowView& row : o.leaderboard) out << " [" << row << "]";
    out << "\n result names:";
    for (const std::string& name : o.resultNames) out << " '" << name << "'";
    return out;
  }
};

struct UiOptions {
  Source source = Source::Joystick;
  /// Clears the view the manager is not given.
  void (*drop)(UiViews&) = nullptr;
  // False gives the interface manager a null match manager; the match itself keeps its own and
  // still runs.
  bool withManager = true;
};

/// A chick match with every view of its interface built as the scene lays them out and left shown, a main
/// camera that sees the whole stage, and the interface manager given all of them (but the dropped one).
/// The manager has been created; nothing has run.
class UiMatch {
public:
  explicit UiMatch(UiOptions options = {}) : match({.gameDuration = kGameSeconds}) {
    Scene& scene = match.engine.GetScene();
    SceneObject& cameraObject = scene.CreateObject("MainCamera");
    cameraObject.SetTag(std::string(Camera::kMainCameraTag));
    camera = &cameraObject.AddComponent<Camera>();
    // Looking straight down from 40 units up with a 90 degree field of view, half the view spans
    // 40 * tan(45) = 40 units at height zero.
    camera->SetFieldOfView(90.0f);
    cameraObject.SetPose({-3.5f, 40.0f, 6.5f}, Euler(90.0f, 0.0f, 0.0f));

    switch (options.source) {
      case Source::Rig: break;
      case Source::Pad: match.manager->PlayerController = &scene.CreateObject("Pad").AddComponent<PadControl>(); break;
      case Source::Joystick:
        match.manager->PlayerController = &scene.CreateObject("Touch").AddComponent<VirtualJoystickController>();
        break;
      case Source::JoystickWithAction:
        match.manager->PlayerController =
            &scene.CreateObject("Touch").AddComponent<VirtualJoystickControllerWithAction>();
        break;
    }

    SceneObject& canvas = MakeCanvas(scene, "Interface");
    canvasSize = canvas.GetComponent<Canvas>()->Size();
    // MakeCountDown also hands back the digits label through its last argument, so the tests read
    // the text without going through the display.
    initial = &MakeCountDown(scene, canvas, "InitialCountDown", countdownText);
    clock = &MakeCountDown(scene, canvas, "GameCountDown", clockText);
    SceneObject& joystickObject = scene.CreateObject("Joystick", &canvas);
    joystickBase = &joystickObject.AddComponent<RectTransform>();
    // With both anchors on the same corner, the anchored position is measured from that corner,
    // which is what the joystick test's expected position relies on.
    joystickBase->anchorMin = joystickBase->anchorMax = {0.0f, 0.0f};
    joystickBase->sizeDelta = {200.0f, 200.0f};
    joystickBase->anchoredPosition = kBaseAsLaidOut;
    joystick = &joystickObject.AddComponent<VirtualJoystickDisplay>();
    joystick->carrot = &scene.CreateObject("Knob", &joystickObject).AddComponent<RectTransform>();

    summary = &MakeResultPanel(scene, 8);
    summary->Object().SetActive(true);  // left shown in the scene: the manager hides it
    tags = &MakeCanvas(scene, "Markers").AddComponent<POITracker>();
    tags->POIPrefab = &markerTemplate;
    leaderboard = &MakeBoard(scene, 4);
    gauge = &MakeGauge(scene, 3);
    bullAction = &MakeCanvas(scene, "PopUps").AddComponent<BullActionView>();
    bullAction->bullHitPlayerEffectPrefab = &popUp;
    bullAction->playerHitByBullEffectPrefab = &popUp;

    UiViews views{.joystick = joystick,
                  .initialCountDown = initial,
                  .gameCountDown = clock,
                  .summary = summary,
                  .tags = tags,
                  .leaderboard = leaderboard,
                  .gauge = gauge,
                  .bullAction = bullAction};
    // Only the copy meant for the manager loses the view; the rig keeps its own pointer, so
    // Observe can still read the dropped view.
    if (options.drop != nullptr) options.drop(views);
    // Read before the interface manager exists, since its creation hides the panels; the first
    // test needs this to tell hiding from never having been shown.
    beforeManager = ReadPanels();
    ui = &AddUIManager(scene, options.withManager ? match.manager : nullptr, views);
  }

  Panels ReadPanels() const {
    // The order must follow the fields of Panels: two swapped bools would still compile.
    return {initial->Object().ActiveSelf(), clock->Object().ActiveSelf(), joystick->Object().ActiveSelf(),
            summary->Object().ActiveSelf()};
  }

  Observation Observe() {
    return {ReadPanels(),
            countdownText->Text(),
            clockText->Text(),
            tags->Markers().size(),
            ReadBoard(*leaderboard),
            ResultNames(),
            match.manager->SmashCounterChanged.SubscriberCount(),
            match.manager->ChickCounterChanged.SubscriberCount(),
            match.bullEater->EatSomething.SubscriberCount(),
            match.engine.GetScene().Routines().RunningCount()};
  }

  // Reads the labels even while the panel is hidden, which lets a test prove that no name is
  // written before the end.
  std::vector<std::string> ResultNames() const {
    std::vector<std::string> names;
    for (const Ref<ScorePart>& row : summary->Scores) names.push_back(row->NameDisplay->Text());
    return names;
  }

  /// The result rows the smash table calls for: most smashes first, ties in roster order.
  std::vector<RowView> Ranking() const {
    std::vector<std::pair<const CharacterThirdPerson*, std::int32_t>> ranked;
    for (const auto& [who, count] : match.manager->SmashCounterTable()) ranked.emplace_back(who.Get(), count);
    // A stable sort keeps equal counts in table order: counts 2, 5, 2 for entries A, B, C come out
    // as B, A, C, ranked 1, 2, 3 with no shared rank.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<RowView> rows;
    for (const auto& [who, count] : ranked) {
      // The rank is the number of rows already there plus one, and counts are padded to two
      // digits: 7 reads 07, 12 stays 12.
      rows.push_back(Shown(std::to_string(rows.size() + 1), who->DisplayName, fmt::format("{:02}", count),
                           who->IsPlayer));
    }
    return rows;
  }

  // Both templates are declared before the match so that they outlive it: members are destroyed in
  // reverse order, and views inside the match's scene are given their addresses.
  const Template markerTemplate = MarkerTemplate();
  const Template popUp{.name = "PopUp", .build = [](SceneObject&) {}};
  ChickMatch match;
  // From here on the pointers refer to objects in the match's scene and own nothing; once a test
  // destroys one, such as ui, its pointer must not be used.
  Camera* camera = nullptr;
  glm::vec2 canvasSize{0.0f};
  TextLabel* countdownText = nullptr;
  TextLabel* clockText = nullptr;
  CountDownDisplay* initial = nullptr;
  CountDownDisplay* clock = nullptr;
  VirtualJoystickDisplay* joystick = nullptr;
  RectTransform* joystickBase = nullptr;
  ResultView* summary = nullptr;
  POITracker* tags = nullptr;
  ScoreView* leaderboard = nullptr;
  GuageView* gauge = nullptr;
  BullActionView* bullAction = nullptr;
  UIManager* ui = nullptr;
  Panels beforeManager;

private:
  /// A whole-seconds countdown panel whose digits read kNoDigits until it writes them.
  static CountDownDisplay& MakeCountDown(Scene& scene, SceneObject& canvas, std::string name, TextLabel*& digits) {
    Scene::Build build(scene);
    SceneObject& object = scene.CreateObject(std::move(name), &canvas);
    object.AddComponent<RectTransform>();
    digits = &MakeWidget<TextLabel>(scene, object, "Digits");
    // Written before the display exists, so any other text later shows that something wrote to the
    // label.
    digits->SetText(kNoDigits);
    auto& display = object.AddComponent<CountDownDisplay>();
    display.timerField = digits;
    return display;
  }
};

/// Runs `match` into `state` the way the start button does: the first frame, the start, then frames.
bool Reach(ChickMatch& match, GameState state) {
  // Can be called again for each later state: the first frame is run only when none has run, and
  // the start is given only when no countdown was announced, so a further call just runs the match
  // on.
  if (match.Frame() == 0) match.Frames(1);
  if (!match.Announced(GameState::Countdown)) match.manager->PlayGame();
  return match.RunUntil(state);
}

int LinesWith(const LogCapture& capture, LogLevel level, const std::string& fragment) {
  int count = 0;
  for (const LogLine& line : capture.Lines()) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) ++count;
  }
  return count;
}

TEST(UIManagerTest, EachStateShowsItsPanelsAndAnIdleChangeLeavesEverythingAsItIs) {
  UiMatch rig;
  ChickMatch& match = rig.match;
  ASSERT_EQ(rig.beforeManager, kAllPanels) << "the scene leaves every panel shown";
  // The capture starts after the rig is built, so the zero counts at the end cover the run and not
  // the construction.
  LogCapture capture;

  struct Step {
    const char* name;
    std::optional<GameState> state;  // reached before reading; none: no frame has run yet
    Panels shown;
  };
  const Step steps[] = {
      {"on creation", std::nullopt, kNoPanel},
      {"Countdown", GameState::Countdown, {.initialCountDown = true}},
      {"GamePlay with a touch joystick", GameState::GamePlay, {.clock = true, .joystick = true}},
      {"End", GameState::End, {.summary = true}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // One match carries all the steps, so their order must be the match's own.
    if (step.state) {
      ASSERT_TRUE(Reach(match, *step.state));
    }
    EXPECT_EQ(rig.ReadPanels(), step.shown);
    if (!step.state) continue;  // the manager does not listen yet
    const Observation before = rig.Observe();
    // Raised by hand with no frame between the two snapshots, so the running match cannot account
    // for a difference.
    match.manager->GameStateChanged.Raise(GameState::Idle);
    EXPECT_EQ(rig.Observe(), before) << "Idle changes nothing";
  }
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST(UIManagerTest, EachCountdownShowsTheTimerFromItsOwnStateOn) {
  UiMatch rig;
  ChickMatch& match = rig.match;
  ASSERT_TRUE(Reach(match, GameState::Countdown));
  EXPECT_EQ(rig.countdownText->Text(), "3") << "read at the change, before any frame";
  EXPECT_EQ(rig.clockText->Text(), kNoDigits);
  // Readings half a second from any whole second, so which routine ticks first makes no difference.
  match.Frames(90);
  // At 60 frames a second, 90 frames leave 3 - 1.5 = 1.5 seconds, rounded up to 2; the next 60
  // leave 0.5, which reads 1.
  EXPECT_EQ(rig.countdownText->Text(), "2");
  match.Frames(60);
  EXPECT_EQ(rig.countdownText->Text(), "1");
  EXPECT_EQ(rig.clockText->Text(), kNoDigits) << "the clock waits for play";

  ASSERT_TRUE(match.RunUntil(GameState::GamePlay));
  EXPECT_EQ(rig.clockText->Text(), "4") << "read at the change, before any frame";
  // Whatever digit the countdown stopped on is kept for comparison, so the test does not depend on
  // whether a last tick came before the change.
  const std::string countdownAtPlay = rig.countdownText->Text();
  match.Frames(90);
  // 4 - 1.5 = 2.5 seconds are left, rounded up to 3.
  EXPECT_EQ(rig.clockText->Text(), "3");
  EXPECT_EQ(rig.countdownText->Text(), countdownAtPlay) << "the hidden countdown stops following";
}

TEST(UIManagerTest, TheJoystickPictureShowsAndFollowsDuringPlayOnlyForATouchJoystick) {
  struct Case {
    const char* name;
    Source source;
    bool touch;
  };
  const Case cases[] = {
      {"the rig's plain source", Source::Rig, false},
      {"a pad source derived from the base source", Source::Pad, false},
      {"a touch joystick", Source::Joystick, true},
      {"a touch joystick with the action, derived from it", Source::JoystickWithAction, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiMatch rig({.source = c.source});
    ChickMatch& match = rig.match;
    ASSERT_TRUE(Reach(match, GameState::GamePlay));
    EXPECT_EQ(rig.ReadPanels(), (Panels{.clock = true, .joystick = c.touch}));
    // One frame gives the display its chance to move the base; for the other sources the same
    // frame shows that it stays put.
    match.Frames(1);
    glm::vec2 expected = kBaseAsLaidOut;
    if (c.touch) {
      // The joystick rests at the middle of the screen's width, 30 % up; the picture's base follows it.
      const auto* touch = dynamic_cast<const VirtualJoystickController*>(match.manager->PlayerController.Get());
      // The cast accepts the action variant too, because it derives from the plain touch joystick.
      // Null would mean the player's source is not a touch joystick, and the lines below
      // dereference it.
      ASSERT_NE(touch, nullptr);
      const glm::vec2 screen(match.engine.GetInput().ScreenSize());
      // Scales screen units to canvas units on each axis: with a screen of 800 by 600, an origin
      // of (400, 180) and a canvas of 1600 by 1200, the base belongs at (800, 360).
      expected = rig.canvasSize * glm::vec2(touch->GetOriginPoint()) / screen;
      // Were the two equal, the checks below would pass even if the picture never moved.
      ASSERT_NE(expected, kBaseAsLaidOut);
    }
    EXPECT_NEAR(rig.joystickBase->anchoredPosition.x, expected.x, 1e-3f);
    EXPECT_NEAR(rig.joystickBase->anchoredPosition.y, expected.y, 1e-3f);
    ASSERT_TRUE(match.RunUntil(GameState::End));
    EXPECT_FALSE(rig.ReadPanels().joystick);
  }
}

TEST(UIManagerTest, AtPlayEveryRosterEntryGetsANameTagOnItsOwnSourceInRosterOrderAndTheEndRemovesThem) {
  UiMatch rig;
  ChickMatch& match = rig.match;
  ASSERT_TRUE(Reach(match, GameState::Countdown));
  EXPECT_TRUE(rig.tags->Markers().empty()) << "no tags before play";
  ASSERT_TRUE(match.RunUntil(GameState::GamePlay));

  const LevelManager::CharacterControllers& roster = match.Roster();
  ASSERT_EQ(roster.size(), 8u);
  ASSERT_EQ(rig.tags->Markers().size(), roster.size());
  // The name sits between angle brackets in the label's markup; matching the brackets as well
  // rules out a longer name that merely contains this one.
  EXPECT_THAT(rig.tags->Markers()[0]->nameField->Text(), testing::HasSubstr(">Me<")) << "the human first";
  // The tags exist as soon as play begins, but their positions are read only after a frame has
  // run.
  match.Frames(1);
  for (std::size_t i = 0; i < roster.size(); ++i) {
    SCOPED_TRACE(roster[i].first->DisplayName);
    const POI& tag = *rig.tags->Markers()[i];
    EXPECT_THAT(tag.nameField->Text(), testing::HasSubstr(">" + roster[i].first->DisplayName + "<"));
    // On the body the entry's own source drives: the character, or the bull for its owner.
    const CharacterThirdPerson* driven = roster[i].second->LinkedCharacter();
    ASSERT_NE(driven, nullptr);
    // The expected place is projected here from the body itself, independently of the tracker, and
    // the tolerance leaves room for rounding.
    const glm::vec3 seen = rig.camera->WorldToScreenPoint(driven->BodyPosition());
    const MarkerView view = ReadMarker(tag);
    ASSERT_TRUE(view.nameTag) << "the camera sees the whole stage";
    EXPECT_NEAR(view.at.x, seen.x, 1e-2f);
    EXPECT_NEAR(view.at.y, seen.y, 1e-2f);
  }

  // Copies of the references are taken before the end, because the tracker's list is empty
  // afterwards and could no longer lead to the tags.
  const Ref<POI> first = rig.tags->Markers().front();
  const Ref<POI> last = rig.tags->Markers().back();
  ASSERT_TRUE(match.RunUntil(GameState::End));
  EXPECT_TRUE(rig.tags->Markers().empty());
  // The list is empty at the change itself; the tag objects are checked one frame later, when a
  // reference to a destroyed one tests false.
  match.Frames(1);
  EXPECT_FALSE(first);
  EXPECT_FALSE(last);
  EXPECT_EQ(rig.tags->Object().ChildCount(), 0u);
}

TEST(UIManagerTest, TheViewsFollowTheMatchFromTheirStateUntilTheEndWhichFillsTheResult) {
  UiMatch rig;
  ChickMatch& match = rig.match;
  const Observation quiet = rig.Observe();  // before the match manager listens to its bull
  match.Frames(1);
  const Observation idle = rig.Observe();
  EXPECT_EQ(idle.leaderboard, std::vector<RowView>(4, RowView{})) << "rows hidden until the countdown";
  const std::vector<std::string> untouched(8, kUntouched);
  ASSERT_EQ(idle.resultNames, untouched);

  match.manager->PlayGame();
  ASSERT_TRUE(match.Announced(GameState::Countdown));
  Observation now = rig.Observe();
  // Three of the board's four rows fill, tied at zero in roster order with the human first; the
  // fourth stays hidden.
  EXPECT_EQ(now.leaderboard, (std::vector<RowView>{Shown("1", "Me", "00", true),
                                                   Shown("2", match.Character(1).DisplayName, "00", false),
                                                   Shown("3", match.Character(2).DisplayName, "00", false), RowView{}}));
  EXPECT_EQ(now.smashListeners, idle.smashListeners + 1) << "the leaderboard";
  EXPECT_EQ(now.chickListeners, idle.chickListeners + 1) << "the gauge";
  EXPECT_EQ(now.mealListeners, idle.mealListeners);

  ASSERT_TRUE(match.RunUntil(GameState::GamePlay));
  now = rig.Observe();
  // Compared with the reading from before the first frame, when the match manager had not yet
  // subscribed, so its own listener is one of the two.
  EXPECT_EQ(now.mealListeners, quiet.mealListeners + 2) << "the match manager and the pop-ups";
  EXPECT_EQ(now.resultNames, untouched);

  ASSERT_TRUE(match.RunUntil(GameState::End));
  now = rig.Observe();
  // The end must take back what the countdown and play added, so the counts are compared with the
  // readings from before the start.
  EXPECT_EQ(now.smashListeners, idle.smashListeners);
  EXPECT_EQ(now.chickListeners, idle.chickListeners);
  EXPECT_EQ(now.mealListeners, quiet.mealListeners);
  // The expected rows come from the match's smash table at this moment, so the check holds
  // whatever the score turned out to be.
  EXPECT_EQ(ReadResultPanel(*rig.summary), rig.Ranking());
}

TEST(UIManagerTest, ADestroyedManagerStopsListeningAndTheMatchGoesOnWithoutIt) {
  struct Case {
    const char* name;
    int framesBefore;  // frames run before the destroy
  };
  const Case cases[] = {{"after its first activation", 1}, {"before any frame", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiMatch rig;
    ChickMatch& match = rig.match;
    // Taken before any frame, while the interface manager is not yet subscribed, so it counts the
    // other listeners alone.
    const std::size_t others = match.manager->GameStateChanged.SubscriberCount();
    // With zero frames the manager is destroyed before it has ever subscribed, so there is nothing
    // to unsubscribe.
    match.Frames(c.framesBefore);
    rig.ui->Object().Destroy();
    match.Frames(1);
    EXPECT_EQ(match.manager->GameStateChanged.SubscriberCount(), others);

    const Observation before = rig.Observe();
    match.manager->PlayGame();
    ASSERT_TRUE(match.Announced(GameState::Countdown));
    Observation now = rig.Observe();
    now.routines = before.routines;  // the match's own sequence has started
    EXPECT_EQ(now, before) << "nothing follows the countdown";
    ASSERT_TRUE(match.RunUntil(GameState::GamePlay));
    EXPECT_EQ(rig.ReadPanels(), kNoPanel);
    EXPECT_TRUE(rig.tags->Markers().empty());
  }
}

TEST(UIManagerTest, AMissingViewIsReportedOnceAndTheOthersStillFollowTheMatch) {
  struct Case {
    const char* view;
    void (*drop)(UiViews&);
    // A pointer to member lets one loop check and overwrite a different flag in each case; null
    // marks a view that is not one of the four panels.
    bool Panels::*panel;  // the panel the manager then leaves as the scene did, if any
    void (*unwatched)(Observation&);  // clears what only the missing view shows
  };
  const Case cases[] = {
      {"JoystickDisplay", [](UiViews& v) { v.joystick = nullptr; }, &Panels::joystick, [](Observation&) {}},
      {"InitialCountDownDisplay", [](UiViews& v) { v.initialCountDown = nullptr; }, &Panels::initialCountDown,
       [](Observation& o) {
         // A missing countdown display also leaves out the routine that ticks it, so the scene's
         // total cannot be compared and is cleared with the text.
         o.countdownText.clear();
         o.routines = 0;
       }},
      {"GameCountDownDisplay", [](UiViews& v) { v.gameCountDown = nullptr; }, &Panels::clock,
       [](Observation& o) {
         o.clockText.clear();
         o.routines = 0;
       }},
      {"SummaryView", [](UiViews& v) { v.summary = nullptr; }, &Panels::summary,
       [](Observation& o) { o.resultNames.clear(); }},
      {"POIsTrackingView", [](UiViews& v) { v.tags = nullptr; }, nullptr, [](Observation& o) { o.markers = 0; }},
      {"LeaderboardView", [](UiViews& v) { v.leaderboard = nullptr; }, nullptr,
       [](Observation& o) {
         o.leaderboard.clear();
         o.smashListeners = 0;
       }},
      {"BullGuageView", [](UiViews& v) { v.gauge = nullptr; }, nullptr, [](Observation& o) { o.chickListeners = 0; }},
      {"BullActionEffectView", [](UiViews& v) { v.bullAction = nullptr; }, nullptr,
       [](Observation& o) { o.mealListeners = 0; }},
  };
  // What the fully wired interface shows in each state, from the same seed.
  const GameState states[] = {GameState::Countdown, GameState::GamePlay, GameState::End};
  // Holds one snapshot per state in the order of states, and is indexed the same way below.
  std::vector<Observation> wired;
  {
    UiMatch rig;
    for (GameState state : states) {
      EXPECT_TRUE(Reach(rig.match, state));
      wired.push_back(rig.Observe());
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    // Started before the rig here, so a warning logged while the manager is being created counts
    // as well.
    LogCapture capture;
    UiMatch rig({.drop = c.drop});
    for (std::size_t i = 0; i < std::size(states); ++i) {
      SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(states[i]));
      ASSERT_TRUE(Reach(rig.match, states[i]));
      Observation expected = wired[i];
      Observation seen = rig.Observe();
      if (c.panel != nullptr) {
        EXPECT_TRUE(seen.panels.*c.panel) << "left shown, as the scene had it";
        // Once the dropped panel is known to be still shown, its flag is copied into the
        // expectation, so the full comparison is about the other panels.
        expected.panels.*c.panel = seen.panels.*c.panel;
      }
      // Clearing the same fields on both sides takes them out of the comparison; the remaining
      // ones must still match the wired run exactly.
      c.unwatched(expected);
      c.unwatched(seen);
      EXPECT_EQ(seen, expected);
    }
    // The words before the name and the semicolon after it pin the whole name, and a count of one
    // after three states shows that the warning is not repeated.
    EXPECT_EQ(LinesWith(capture, LogLevel::Warning, std::string("has no ") + c.view + ";"), 1);
    EXPECT_EQ(LinesWith(capture, LogLevel::Warning, "Interface manager"), 1) << "only the missing view";
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  }
}

TEST(UIManagerTest, WithoutAMatchManagerItReportsAnErrorAndFollowsNothing) {
  LogCapture capture;
  UiMatch rig({.withManager = false});
  ChickMatch& match = rig.match;
  match.Frames(1);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "UIManager on 'UIManager' is missing its levelManager"));
  EXPECT_EQ(LinesWith(capture, LogLevel::Warning, "Interface manager"), 0) << "no view is worth a warning then";
  EXPECT_EQ(rig.ReadPanels(), kNoPanel) << "the panels are still hidden on creation";

  const Observation before = rig.Observe();
  // End is left out of this loop: the match manager drops its meal listener there, so a full
  // snapshot would differ without the interface's doing. The result names alone are compared
  // instead.
  for (GameState state : {GameState::Countdown, GameState::GamePlay}) {
    SCOPED_TRACE(static_cast<int>(state));
    ASSERT_TRUE(Reach(match, state));
    Observation now = rig.Observe();
    now.routines = before.routines;  // the match's own routines come and go
    EXPECT_EQ(now, before);
  }
  ASSERT_TRUE(match.RunUntil(GameState::End));
  EXPECT_EQ(rig.Observe().resultNames, before.resultNames) << "no result is written";
  // Still one after a whole match: the missing manager is reported once, not at each state.
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace tumble::test
