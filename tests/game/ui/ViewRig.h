#pragma once

#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/VirtualJoystickDisplay.h"
#include "game/match/LevelManager.h"
#include "game/ui/BullActionView.h"
#include "game/ui/CountDownDisplay.h"
#include "game/ui/GuageView.h"
#include "game/ui/POI.h"
#include "game/ui/POITracker.h"
#include "game/ui/ResultView.h"
#include "game/ui/ScorePart.h"
#include "game/ui/ScoreView.h"
#include "game/ui/UIManager.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "widgets/Canvas.h"
#include "widgets/Image.h"
#include "widgets/RectTransform.h"
#include "widgets/TextLabel.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

/// A marker template whose instances are laid out by BuildMarker.
inline Template MarkerTemplate() {
  Template marker;
  marker.name = "POI";
  marker.build = [](SceneObject& root) { BuildMarker(root); };
  return marker;
}

/// A leaderboard of `rowCount` rows under a canvas, built as the scene would: rows first, then the view.
inline ScoreView& MakeBoard(Scene& scene, int rowCount) {
  SceneObject& canvas = MakeCanvas(scene);
  Scene::Build build(scene);
  auto& view = scene.CreateObject("ScoreView", &canvas).AddComponent<ScoreView>();
  for (int i = 0; i < rowCount; ++i) {
    view.Scores.emplace_back(&MakeScoreRow(scene, view.Object(), "Row" + std::to_string(i)));
  }
  return view;
}

inline std::vector<RowView> ReadBoard(const ScoreView& view) {
  std::vector<RowView> rows;
  for (const Ref<ScorePart>& row : view.Scores) rows.push_back(Read(*row));
  return rows;
}

/// What a result row's name reads until the view writes it.
inline constexpr const char* kUntouched = "as the scene set it";

/// A result panel of `rowCount` rows under a canvas, hidden as the scene keeps it until the end; every
/// row reads kUntouched until the view writes it.
inline ResultView& MakeResultPanel(Scene& scene, int rowCount) {
  SceneObject& canvas = MakeCanvas(scene);
  Scene::Build build(scene);
  SceneObject& object = scene.CreateObject("ResultView", &canvas);
  auto& view = object.AddComponent<ResultView>();
  for (int i = 0; i < rowCount; ++i) {
    ScorePart& row = MakeScoreRow(scene, object, "Row" + std::to_string(i));
    row.NameDisplay->SetText(kUntouched);
    view.Scores.emplace_back(&row);
  }
  object.SetActive(false);
  return view;
}

inline std::vector<RowView> ReadResultPanel(const ResultView& view) {
  std::vector<RowView> rows;
  for (const Ref<ScorePart>& row : view.Scores) rows.push_back(Read(*row));
  return rows;
}

/// RGBA of a filled gauge cell, and the grey a designer leaves the cells in.
inline constexpr glm::vec4 kGaugeOn{1.0f, 0.6f, 0.1f, 1.0f};
inline constexpr glm::vec4 kDesignerGrey{0.5f, 0.5f, 0.5f, 0.8f};

/// A gauge of `cellCount` cells and the bull icon under a canvas, coloured grey and shown in the scene as
/// a designer might leave them.
inline GuageView& MakeGauge(Scene& scene, int cellCount) {
  SceneObject& canvas = MakeCanvas(scene);
  Scene::Build build(scene);
  SceneObject& object = scene.CreateObject("Gauge", &canvas);
  auto& gauge = object.AddComponent<GuageView>();
  gauge.TurnedOnColor = kGaugeOn;
  for (int i = 0; i < cellCount; ++i) {
    auto& cell = MakeWidget<Image>(scene, object, "Cell" + std::to_string(i));
    cell.colour = kDesignerGrey;
    gauge.BGs.emplace_back(&cell);
  }
  gauge.BullIcon = &MakeWidget<Image>(scene, object, "BullIcon");
  return gauge;
}

/// The gauge as the cells' colours: 'o' filled, '.' empty, '?' anything else; then "+bull" while the icon
/// shows.
inline std::string ReadGauge(const GuageView& gauge) {
  std::string out;
  for (const Ref<Image>& cell : gauge.BGs) {
    const glm::vec4 colour = cell->colour;
    out += colour == kGaugeOn ? 'o' : colour == glm::vec4(1.0f) ? '.' : '?';
  }
  if (gauge.BullIcon->Object().ActiveInHierarchy()) out += "+bull";
  return out;
}

/// The views an interface manager is handed; the ones left empty stay unset on it.
struct UiViews {
  VirtualJoystickDisplay* joystick = nullptr;
  CountDownDisplay* initialCountDown = nullptr;
  CountDownDisplay* gameCountDown = nullptr;
  ResultView* summary = nullptr;
  POITracker* tags = nullptr;
  ScoreView* leaderboard = nullptr;
  GuageView* gauge = nullptr;
  BullActionView* bullAction = nullptr;
};

/// The chick match's interface manager on a new object, its fields set in one build so that it hides its
/// panels on creation as a loaded scene has it. It follows `manager` (may be null) from its first
/// activation, in the next frame: a state change before that frame is not seen.
inline UIManager& AddUIManager(Scene& scene, LevelManager* manager, const UiViews& views) {
  Scene::Build build(scene);
  auto& ui = scene.CreateObject("UIManager").AddComponent<UIManager>();
  ui.levelManager = manager;
  ui.JoystickDisplay = views.joystick;
  ui.InitialCountDownDisplay = views.initialCountDown;
  ui.GameCountDownDisplay = views.gameCountDown;
  ui.SummaryView = views.summary;
  ui.POIsTrackingView = views.tags;
  ui.LeaderboardView = views.leaderboard;
  ui.BullGuageView = views.gauge;
  ui.BullActionEffectView = views.bullAction;
  return ui;
}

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
