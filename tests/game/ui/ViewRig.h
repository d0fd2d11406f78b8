#pragma once

#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlThirdPerson.h"
#include "game/match/GameState.h"
#include "game/match/LevelManager.h"
#include "game/ui/BullActionView.h"
#include "game/ui/GuageView.h"
#include "game/ui/POI.h"
#include "game/ui/POITracker.h"
#include "game/ui/ResultView.h"
#include "game/ui/ScorePart.h"
#include "game/ui/ScoreView.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "widgets/Canvas.h"
#include "widgets/Image.h"
#include "widgets/RectTransform.h"
#include "widgets/TextLabel.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <ostream>
#include <string>
#include <utility>

namespace tumble::test {

/// A screen-space canvas at the scene root: one interface unit per pixel at the reference resolution.
inline SceneObject& MakeCanvas(Scene& scene, std::string name = "Canvas") {
  SceneObject& root = scene.CreateObject(std::move(name));
  root.AddComponent<Canvas>();
  return root;
}

/// A child of `parent` with a rectangle and a graphic of type G.
template <class G>
G& MakeWidget(Scene& scene, SceneObject& parent, std::string name) {
  SceneObject& object = scene.CreateObject(std::move(name), &parent);
  object.AddComponent<RectTransform>();
  return object.AddComponent<G>();
}

/// A leaderboard row as a designer lays it out: the background on the row's own object, the three labels
/// and (optionally) the marker as its children. Built in one build, so the row sees its fields on creation.
inline ScorePart& MakeScoreRow(Scene& scene, SceneObject& parent, std::string name, bool withMarker = true) {
  Scene::Build build(scene);
  SceneObject& row = scene.CreateObject(std::move(name), &parent);
  row.AddComponent<RectTransform>();
  auto& part = row.AddComponent<ScorePart>();
  part.BGImage = &row.AddComponent<Image>();
  part.Rank = &MakeWidget<TextLabel>(scene, row, "Rank");
  part.NameDisplay = &MakeWidget<TextLabel>(scene, row, "Name");
  part.Score = &MakeWidget<TextLabel>(scene, row, "Score");
  if (withMarker) part.MeImage = &MakeWidget<Image>(scene, row, "Me");
  return part;
}

/// What one row shows.
struct RowView {
  bool shown = false;
  std::string rank;
  std::string name;
  std::string score;
  glm::vec4 background{0.0f};
  bool marker = false;  // the marker is drawn

  friend bool operator==(const RowView&, const RowView&) = default;
  friend std::ostream& operator<<(std::ostream& out, const RowView& row) {
    if (!row.shown) return out << "(hidden)";
    const glm::vec4& c = row.background;
    return out << "#" << row.rank << " '" << row.name << "' " << row.score << " on (" << c.r << ", " << c.g << ", "
               << c.b << ", " << c.a * 255.0f << "/255)" << (row.marker ? " marked" : "");
  }
};

/// A shown row as a table of cases writes it: the player's row is highlighted and marked.
inline RowView Shown(std::string rank, std::string name, std::string score, bool isPlayer) {
  const float alpha = isPlayer ? ScorePart::kPlayerRowAlpha : ScorePart::kOtherRowAlpha;
  return {true, std::move(rank), std::move(name), std::move(score), {0.0f, 0.0f, 0.0f, alpha}, isPlayer};
}

inline RowView Read(const ScorePart& row) {
  RowView view;
  view.shown = row.Object().ActiveInHierarchy();
  if (!view.shown) return view;
  view.rank = row.Rank->Text();
  view.name = row.NameDisplay->Text();
  view.score = row.Score->Text();
  view.background = row.BGImage->colour;
  view.marker = row.MeImage && row.MeImage->Enabled();
  return view;
}

/// The two edge icons of a marker, told apart by their uv.
inline constexpr UvRect kBullUv{{0.0f, 0.0f}, {0.5f, 1.0f}};
inline constexpr UvRect kPlayerUv{{0.5f, 0.0f}, {1.0f, 1.0f}};

inline bool SameUv(const UvRect& a, const UvRect& b) { return a.min == b.min && a.max == b.max; }

/// A marker as its template lays it out on `object`: the marker's rectangle, the name tag (background
/// with the name label) and the edge icon (background with the icon). Call inside a build.
inline POI& BuildMarker(SceneObject& object) {
  Scene& scene = object.GetScene();
  auto& marker = object.AddComponent<POI>();
  marker.rectTransform = &object.AddComponent<RectTransform>();
  marker.nameBG = &MakeWidget<Image>(scene, object, "NameBG");
  marker.nameField = &MakeWidget<TextLabel>(scene, marker.nameBG->Object(), "Name");
  marker.iconBG = &MakeWidget<Image>(scene, object, "IconBG");
  marker.icon = &MakeWidget<Image>(scene, marker.iconBG->Object(), "Icon");
  marker.bullIcon.uv = kBullUv;
  marker.playerIcon.uv = kPlayerUv;
  return marker;
}

/// Where a rectangle's pivot sits on the screen, in pixels.
inline glm::vec2 PivotOnScreen(const RectTransform& rect) {
  const ScreenRect pixels = rect.PixelRect();
  return {pixels.x + pixels.width * rect.pivot.x, pixels.y + pixels.height * rect.pivot.y};
}

/// What a marker shows.
struct MarkerView {
  bool nameTag = false;
  bool edgeIcon = false;
  glm::vec2 at{0.0f};
};

inline MarkerView ReadMarker(const POI& marker) {
  return {marker.nameBG->Object().ActiveSelf(), marker.iconBG->Object().ActiveSelf(),
          PivotOnScreen(*marker.rectTransform)};
}

/// What the chick match's interface manager does with the views as the match changes state: on Countdown
/// the leaderboard starts tracking and the gauge links the player; on GamePlay the bull's meal effects
/// start and every roster entry gets a marker; on End all of that stops and the result panel is filled.
/// Views left empty are skipped.
class MatchUi : public Component {
public:
  Ref<ScoreView> score;
  Ref<GuageView> gauge;
  Ref<BullActionView> bullAction;
  Ref<POITracker> tracker;
  Ref<ResultView> result;

  void Attach(LevelManager& levelManager) {
    manager = &levelManager;
    levelManager.GameStateChanged.Subscribe<&MatchUi::OnGameState>(*this);
  }

protected:
  void OnDestroy() override {
    if (LevelManager* levelManager = manager.Get()) {
      levelManager->GameStateChanged.Unsubscribe<&MatchUi::OnGameState>(*this);
    }
  }

private:
  void OnGameState(GameState state) {
    LevelManager& levelManager = *manager;
    switch (state) {
      case GameState::Countdown:
        if (score) score->StartTracking(levelManager);
        if (gauge) gauge->LinkPlayer(levelManager);
        break;
      case GameState::GamePlay:
        if (bullAction) bullAction->StartBullActionEffect(levelManager);
        if (tracker) {
          for (const auto& [character, control] : levelManager.AllCharactersAndControllers()) {
            tracker->StartTracking(*control, character->DisplayName);
          }
        }
        break;
      case GameState::End:
        if (score) score->StopTracking(levelManager);
        if (gauge) gauge->UnlinkPlayer(levelManager);
        if (bullAction) bullAction->StopBullActionEffect(levelManager);
        if (tracker) tracker->StopTrackingAll();
        if (result) result->ShowsResult(levelManager);
        break;
      case GameState::Idle:
        break;
    }
  }

  Ref<LevelManager> manager;
};

/// A character on a plain, inactive object: only its name and flag matter to the views, and it never runs.
inline CharacterThirdPerson& MakeStandIn(Scene& scene, std::string name, bool isPlayer) {
  SceneObject& object = scene.CreateObject(name);
  object.SetActive(false);
  auto& character = object.AddComponent<CharacterThirdPerson>();
  character.DisplayName = std::move(name);
  character.IsPlayer = isPlayer;
  return character;
}

/// A match manager on an inactive object, so that it never builds a match: tests raise its events.
inline LevelManager& MakeSilentManager(Scene& scene) {
  SceneObject& object = scene.CreateObject("LevelManager");
  object.SetActive(false);
  return object.AddComponent<LevelManager>();
}

}  // namespace tumble::test
