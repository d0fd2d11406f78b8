/*
 * Exercises the marker tracker at two levels. The first two tests call StartTracking by hand: a
 * usable template yields a started marker as a child of the tracker, while a missing or unsuitable
 * one yields a warning and no marker. The later two place the tracker in a chick match through
 * TrackedMatch, where the interface manager starts the markers as play begins and drops them at
 * the end, so those tests steer the match and read the outcome. Removal is checked in two steps,
 * the tracker's list at once and the objects after a further frame.
 */
#include "game/ui/POITracker.h"

#include "game/match/ChickMatchRig.h"
#include "game/ui/POI.h"
#include "game/ui/ViewRig.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "render/Camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(POITrackerTest, EachStartBuildsAStartedMarkerUnderTheTrackerAndStopTrackingAllDestroysThem) {
  Engine engine;
  Scene& scene = engine.GetScene();
  const Template markerTemplate = MarkerTemplate();
  auto& tracker = MakeCanvas(scene, "Tracker").AddComponent<POITracker>();
  tracker.POIPrefab = &markerTemplate;
  CharacterThirdPerson& ada = MakeStandIn(scene, "Ada", false);
  CharacterThirdPerson& me = MakeStandIn(scene, "Me", true);
  auto& adaSource = scene.CreateObject("AdaSource").AddComponent<UserControlIdle>();
  auto& mySource = scene.CreateObject("MySource").AddComponent<UserControlIdle>();
  // A marker takes its colour from the linked character once, when it starts, so both links must
  // exist before StartTracking. Me, made with true, comes out green and Ada, made with false,
  // comes out red.
  ada.userControl(&adaSource);
  me.userControl(&mySource);

  tracker.StartTracking(adaSource, "Ada");
  tracker.StartTracking(mySource, "Me");
  ASSERT_EQ(tracker.Markers().size(), 2u);
  ASSERT_EQ(tracker.Object().ChildCount(), 2u);
  // These references are taken while the list still holds the markers. StopTrackingAll empties it,
  // so afterwards they are the way left to see that the objects themselves are gone.
  const Ref<POI> first = tracker.Markers()[0];
  const Ref<POI> second = tracker.Markers()[1];
  EXPECT_THAT(tracker.Object().Children(), testing::ElementsAre(&first->Object(), &second->Object()));
  EXPECT_EQ(first->nameField->Text(), "<color=red>Ada</color>");
  EXPECT_EQ(second->nameField->Text(), "<color=green>Me</color>");

  tracker.StopTrackingAll();
  EXPECT_TRUE(tracker.Markers().empty());
  engine.RunFrame(kFrame);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(tracker.Object().ChildCount(), 0u);
}

TEST(POITrackerTest, WithoutATemplateOrWithOneLackingAMarkerNothingIsTracked) {
  Engine engine;
  Scene& scene = engine.GetScene();
  auto& tracker = MakeCanvas(scene, "Tracker").AddComponent<POITracker>();
  auto& source = scene.CreateObject("Source").AddComponent<UserControlIdle>();
  LogCapture capture;
  tracker.StartTracking(source, "Ada");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no marker template; 'Ada'"));

  Template empty;
  empty.name = "NotAMarker";
  // A build step that adds nothing still gives an instance, but its root has no POI, which is the
  // second way a start can fail.
  empty.build = [](SceneObject&) {};
  tracker.POIPrefab = &empty;
  capture.Clear();
  tracker.StartTracking(source, "Bo");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'NotAMarker' has no POI on its root; 'Bo'"));
  EXPECT_TRUE(tracker.Markers().empty());
  // The rejected instance may still be a child right after the call, so the child count is read
  // after a frame.
  engine.RunFrame(kFrame);
  EXPECT_EQ(tracker.Object().ChildCount(), 0u) << "the useless instance goes";
}

/// A chick match with a main camera, a marker tracker under a canvas and the interface manager driving it.
class TrackedMatch {
public:
  explicit TrackedMatch(std::uint32_t seed) : match({.seed = seed}) {
    Scene& scene = match.engine.GetScene();
    SceneObject& cameraObject = scene.CreateObject("MainCamera");
    // Markers look for the main camera by this tag; without it they would wait and never be
    // placed.
    cameraObject.SetTag(std::string(Camera::kMainCameraTag));
    camera = &cameraObject.AddComponent<Camera>();
    tracker = &MakeCanvas(scene, "Markers").AddComponent<POITracker>();
    tracker->POIPrefab = &markerTemplate;
    AddUIManager(scene, match.manager, {.tags = tracker});
  }

  /// The marker of roster entry `index` (markers are started in roster order).
  POI& MarkerOf(std::size_t index) const { return *tracker->Markers().at(index); }

  // Members are built in this order and destroyed in reverse. The tracker keeps a pointer to the
  // template, so the template is declared before the match whose scene holds the tracker, and
  // outlives it.
  const Template markerTemplate = MarkerTemplate();
  ChickMatch match;
  Camera* camera = nullptr;
  POITracker* tracker = nullptr;
};

TEST(POITrackerTest, AtGamePlayEveryRosterEntryGetsAMarkerAndTheFirstBullsOwnerIsRedEvenWhenHuman) {
  struct Case {
    const char* name;
    std::uint32_t seed;
    bool humanOwnsTheBull;
    const char* humanText;
  };
  // The seed decides who drives the first bull: 2 gives it to the human player, 1 to a computer
  // character. The assertion on the owner below guards that link, since the expected colours mean
  // nothing without it.
  const Case cases[] = {
      {"the human player drives the first bull, which is not the player's character", 2, true, "<color=red>Me</color>"},
      {"a computer character drives the first bull", 1, false, "<color=green>Me</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackedMatch rig(c.seed);
    ChickMatch& match = rig.match;
    match.Frames(1);
    match.manager->PlayGame();
    ASSERT_TRUE(match.RunUntil(GameState::Countdown));
    EXPECT_TRUE(rig.tracker->Markers().empty()) << "no markers before play";
    ASSERT_TRUE(match.RunUntil(GameState::GamePlay));
    ASSERT_EQ(match.Owner() == &match.Human(), c.humanOwnsTheBull) << "the seed no longer picks that first owner";

    ASSERT_EQ(rig.tracker->Markers().size(), match.Roster().size());
    // Entry 0 is the human player. Its colour is the one that differs between the cases; the loop
    // below expects red for the rest in both.
    EXPECT_EQ(rig.MarkerOf(0).nameField->Text(), c.humanText);
    for (std::size_t i = 1; i < match.Roster().size(); ++i) {
      EXPECT_EQ(rig.MarkerOf(i).nameField->Text(), "<color=red>" + match.Character(i).DisplayName + "</color>");
    }
  }
}

TEST(POITrackerTest, TheBullsOwnerIsMarkedOnTheBullWithTheBullIconOffScreenAndTheEndRemovesTheMarkers) {
  TrackedMatch rig(1);
  ChickMatch& match = rig.match;
  // Three seconds of play keep the run to the end of the match at the bottom of this test short.
  match.manager->ChangeGameDuration(3.0f);
  ASSERT_TRUE(match.Play());
  CharacterThirdPerson* owner = match.Owner();
  ASSERT_NE(owner, nullptr);
  ASSERT_NE(owner, &match.Human());
  // The search stops at the owner's roster position, which is also its marker's position. It has
  // no bound of its own and relies on the owner being in the roster, hence the null check before
  // it.
  std::size_t ownerIndex = 0;
  while (&match.Character(ownerIndex) != owner) ++ownerIndex;
  const POI& marker = rig.MarkerOf(ownerIndex);
  // The owner's hidden character is moved away from the bull it drives, so the two project apart.
  SceneObject& camera = rig.camera->Object();
  const glm::vec3 bullAt = match.bull->Object().Position();
  ASSERT_FALSE(ChickMatch::RigActive(*owner));
  owner->Object().SetPosition(bullAt + glm::vec3(6.0f, 0.0f, 0.0f));

  // From 12 m straight above, the bull is near the middle of the view and the character, 6 m to
  // the side, is well away from it.
  camera.SetPose(bullAt + glm::vec3(0.0f, 12.0f, 0.0f), Euler(90.0f, 0.0f, 0.0f));
  match.Frames(1);
  // The expected point is projected after the frame, from where the bull then stands, because the
  // bull may have moved during it.
  const glm::vec3 seen = rig.camera->WorldToScreenPoint(match.bull->Object().Position());
  // With over 100 pixels between the two projections, a marker that followed the character could
  // not pass the 0.01 pixel checks below.
  ASSERT_GT(glm::distance(glm::vec2(seen), glm::vec2(rig.camera->WorldToScreenPoint(owner->Object().Position()))),
            100.0f);
  MarkerView view = ReadMarker(marker);
  EXPECT_TRUE(view.nameTag);
  EXPECT_FALSE(view.edgeIcon);
  EXPECT_NEAR(view.at.x, seen.x, 1e-2f);
  EXPECT_NEAR(view.at.y, seen.y, 1e-2f);

  // Looking along +z from 20 m to the bull's right puts it far off the left edge.
  camera.SetPose(match.bull->Object().Position() + glm::vec3(20.0f, 0.0f, -1.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  match.Frames(1);
  const glm::vec3 away = rig.camera->WorldToScreenPoint(match.bull->Object().Position());
  const float buffer = marker.Buffer();
  // The bull must be past the band on the left yet within the screen's height. Then x alone is
  // clamped, to the buffer, and y stays at the projected value.
  ASSERT_LT(away.x, -buffer);
  ASSERT_GT(away.y, 0.0f);
  ASSERT_LT(away.y, 720.0f);
  view = ReadMarker(marker);
  EXPECT_FALSE(view.nameTag);
  EXPECT_TRUE(view.edgeIcon);
  EXPECT_TRUE(SameUv(marker.icon->sprite.uv, kBullUv));
  EXPECT_NEAR(view.at.x, buffer, 1e-2f);
  EXPECT_NEAR(view.at.y, away.y, 1e-2f);

  const Ref<POI> any = rig.tracker->Markers().front();
  ASSERT_TRUE(match.RunUntil(GameState::End));
  EXPECT_TRUE(rig.tracker->Markers().empty());
  match.Frames(1);
  EXPECT_FALSE(any);
  EXPECT_EQ(rig.tracker->Object().ChildCount(), 0u);
}

}  // namespace
}  // namespace tumble::test
