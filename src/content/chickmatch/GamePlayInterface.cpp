#include "content/chickmatch/GamePlayInterface.h"

#include "content/chickmatch/LocalPlayerGauges.h"
#include "content/chickmatch/PopUpEffect.h"
#include "content/chickmatch/RosterColours.h"
#include "content/chickmatch/StartPage.h"
#include "content/ui/InterfaceKit.h"
#include "content/ui/MatchHud.h"
#include "content/ui/SceneSwitchButton.h"
#include "content/ui/JoinRow.h"
#include "content/ui/UiArt.h"
#include "game/characters/ControllerKeyMapper.h"
#include "game/characters/LocalPlayers.h"
#include "game/characters/VirtualJoystickController.h"
#include "game/characters/VirtualJoystickDisplay.h"
#include "game/match/LevelManager.h"
#include "game/fx/SelfDestroyAfterNSecs.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/ui/BullActionView.h"
#include "game/ui/CountDownDisplay.h"
#include "game/ui/CountDownDisplayWithImages.h"
#include "game/ui/GuageView.h"
#include "game/ui/POI.h"
#include "game/ui/POITracker.h"
#include "game/ui/ResultView.h"
#include "game/ui/ScorePart.h"
#include "game/ui/ScoreView.h"
#include "game/ui/UIManager.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "render/RenderSystem.h"
#include "widgets/Button.h"
#include "widgets/Canvas.h"
#include "engine/Input.h"

#include <string>
#include <string_view>
#include <utility>

namespace tumble {

namespace {

using kit::Label;
using kit::Picture;
using kit::Rect;

/// What the pages are built from.
struct Builder {
  Scene& scene;
  SceneObject& canvas;
  RenderSystem* render = nullptr;  // the art's owner; none headless in tests: plain rectangles then

  Sprite Art(std::string_view name) const { return UiSprite(render, name); }
};

// A sun-coloured pill with a dark word that darkens while pressed; Enter or a pad's confirm clicks it too.
Button& PillButton(Builder& b, SceneObject& parent, std::string name, Anchor anchor, glm::vec2 position,
                   glm::vec2 size, std::string_view word, float fontSize) {
  Image& face = Picture(b.scene, parent, std::move(name), anchor, position, size, b.Art(kArtPill), palette::kSun);
  face.borderScale = size.y / 64.0f;  // the pill's round ends as tall as the button
  TextLabel& label = Label(b.scene, face.Object(), "Label", Anchor::Stretch, {0.0f, 0.0f}, {-0.3f * size.y, 0.0f},
                           word, fontSize, palette::kInk);
  label.effect = TextEffect::None;
  auto& button = face.Object().AddComponent<Button>();
  button.targetGraphic = &face;
  button.clickOnSubmit = true;
  return button;
}

// A picture of the pad button beside `button`, shown while a pad is connected, and `key` pressing it.
ControllerKeyMapper& MapPadButton(Builder& b, Button& button, std::string_view key, glm::vec2 offset) {
  Image& picture = Picture(b.scene, button.Object(), "PadButton", Anchor::Centre, offset, {64.0f, 64.0f}, {},
                           palette::kWhite);
  picture.preserveAspect = true;
  auto& mapper = button.Object().AddComponent<ControllerKeyMapper>();
  mapper.button = &button;
  mapper.image = &picture;
  mapper.controllerButtonKey = std::string(key);
  mapper.controllerImage = b.Art(kArtPad);
  mapper.controllerImagePS = b.Art(kArtPadSony);
  return mapper;
}

SceneObject& BuildStartPage(Builder& b, LevelManager& manager) {
  RectTransform& page = Rect(b.scene, b.canvas, "StartPage", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  SceneObject& root = page.Object();
  Picture(b.scene, root, "Backdrop", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {}, {0.0f, 0.0f, 0.0f, 0.35f});
  Label(b.scene, root, "Title", Anchor::Top, {0.0f, -110.0f}, {900.0f, 160.0f}, "TUMBLE", 140.0f, palette::kSun);
  Label(b.scene, root, "Tagline", Anchor::Top, {0.0f, -280.0f}, {1100.0f, 50.0f},
        "Eat 3 chicks to become the bull, then smash everyone!", 34.0f, palette::kWhite);

  Button& play = PillButton(b, root, "PlayButton", Anchor::Centre, {0.0f, -90.0f}, {340.0f, 110.0f}, "PLAY", 60.0f);
  // Between the tagline and PLAY; the local players take the roster's first places and colours.
  BuildJoinRow(b.scene, root, b.render, {0.0f, 0.0f}, 70.0f,
               {RosterColour(0), RosterColour(1), RosterColour(2), RosterColour(3)}, play);

  // The hints stand clear of the banner strip along the bottom edge.
  Label(b.scene, root, "Hint", Anchor::Bottom, {0.0f, 132.0f}, {1100.0f, 40.0f},
        "Drag anywhere to run, let go to dash", 28.0f, {1.0f, 1.0f, 1.0f, 0.85f});
  Label(b.scene, root, "Keys", Anchor::Bottom, {0.0f, 90.0f}, {1200.0f, 36.0f},
        "Keys: W A S D or arrows to run, Space to dash   Pad: stick to run, B to dash, START to play   "
        "Up to 4 players: dash to join (Right Ctrl for the arrows, A on a pad)",
        22.0f, {1.0f, 1.0f, 1.0f, 0.7f});

  BuildSceneSwitchButton(b.scene, root, "SOCCER", LevelManagerSoccerMode::kSceneName, b.Art(kArtPill));

  auto& start = root.AddComponent<StartPage>();
  start.Manager = &manager;
  start.PlayButton = &play;
  return root;
}

// One leaderboard row: the background carries the highlight, the marker sits on its left end.
ScorePart& BuildScoreRow(Builder& b, SceneObject& parent, std::string name, glm::vec2 position, float width) {
  constexpr float kHeight = 42.0f;
  Image& background = Picture(b.scene, parent, std::move(name), Anchor::Top, position, {width, kHeight},
                              b.Art(kArtRounded), {0.0f, 0.0f, 0.0f, 0.6f});
  background.borderScale = 0.5f;
  SceneObject& row = background.Object();
  Image& marker = Picture(b.scene, row, "Me", Anchor::Left, {4.0f, 0.0f}, {8.0f, kHeight - 12.0f}, b.Art(kArtRounded),
                          palette::kSun);
  marker.borderScale = 0.15f;
  TextLabel& rank = Label(b.scene, row, "Rank", Anchor::Left, {18.0f, 0.0f}, {40.0f, kHeight}, "1", 26.0f,
                          palette::kWhite, TextAlign::Left);
  TextLabel& who = Label(b.scene, row, "Name", Anchor::Left, {58.0f, 0.0f}, {width - 140.0f, kHeight}, "", 26.0f,
                         palette::kWhite, TextAlign::Left);
  TextLabel& points = Label(b.scene, row, "Score", Anchor::Right, {-14.0f, 0.0f}, {70.0f, kHeight}, "00", 28.0f,
                            palette::kSun, TextAlign::Right);
  auto& part = row.AddComponent<ScorePart>();
  part.BGImage = &background;
  part.Rank = &rank;
  part.NameDisplay = &who;
  part.Score = &points;
  part.MeImage = &marker;
  return part;
}

// The live smash ranking in the top-left corner: the leaders, and the player's own row under them.
ScoreView& BuildLeaderboard(Builder& b) {
  constexpr float kWidth = 300.0f;
  RectTransform& area = Rect(b.scene, b.canvas, "Leaderboard", Anchor::TopLeft, {16.0f, -16.0f}, {kWidth, 190.0f});
  auto& view = area.Object().AddComponent<ScoreView>();
  // The leaders, then a row for each local player below them (one human: the fourth row).
  for (int i = 0; i < 3 + static_cast<int>(LocalPlayers::kMaxPlayers); ++i) {
    // The players' own rows stand a little apart from the leaders.
    const float y = -46.0f * static_cast<float>(i) - (i >= 3 ? 6.0f : 0.0f);
    view.Scores.emplace_back(BuildScoreRow(b, area.Object(), "Row" + std::to_string(i + 1), {0.0f, y}, kWidth));
  }
  return view;
}

// The chick gauge in the top-right corner: a disc per chick held, and the bull when it is full. Further
// players' gauges (`index` above 0) stack below it.
GuageView& BuildGauge(Builder& b, int index = 0) {
  const std::string name = index == 0 ? std::string("BullGauge") : "BullGauge" + std::to_string(index + 1);
  Image& panel = Picture(b.scene, b.canvas, name, Anchor::TopRight, {-16.0f, -16.0f - 128.0f * static_cast<float>(index)},
                         {290.0f, 92.0f}, b.Art(kArtRounded), palette::kPanel);
  SceneObject& root = panel.Object();
  auto& gauge = root.AddComponent<GuageView>();
  gauge.TurnedOnColor = palette::kSun;
  for (int i = 0; i < 3; ++i) {
    Image& cell = Picture(b.scene, root, "Cell" + std::to_string(i + 1), Anchor::Left, {12.0f + 70.0f * i, 0.0f},
                          {64.0f, 64.0f}, b.Art(kArtCircle), palette::kWhite);
    // A faint chick shape on every pip: white pips are the chicks still to eat, coloured ones those held.
    Picture(b.scene, cell.Object(), "Chick", Anchor::Centre, {0.0f, 0.0f}, {50.0f, 50.0f}, b.Art(kArtChickOutline),
            {palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.3f});
    gauge.BGs.emplace_back(cell);
  }
  Image& bull = Picture(b.scene, root, "BullIcon", Anchor::Right, {-8.0f, 0.0f}, {68.0f, 68.0f}, b.Art(kArtBull),
                        palette::kWhite);
  gauge.BullIcon = &bull;
  if (index == 0) {
    Label(b.scene, root, "Caption", Anchor::Bottom, {-34.0f, -26.0f}, {220.0f, 24.0f}, "3 chicks = bull", 20.0f,
          palette::kWhite);
  }
  // Whose gauge it is, with several players: left of the panel.
  Label(b.scene, root, "Player", Anchor::Left, {-70.0f, 0.0f}, {64.0f, 60.0f}, "", 32.0f, palette::kWhite);
  return gauge;
}

struct ResultPage {
  ResultView& view;
  Button& playAgain;
};

// The ranking at the end, with the restart.
ResultPage BuildResultPage(Builder& b) {
  constexpr int kRows = 8;
  constexpr float kRowWidth = 460.0f;
  RectTransform& page = Rect(b.scene, b.canvas, "Result", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  SceneObject& root = page.Object();
  Picture(b.scene, root, "Backdrop", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {}, {0.0f, 0.0f, 0.0f, 0.45f});
  // A little above the middle, clear of the banner strip along the bottom edge.
  Image& panel = Picture(b.scene, root, "Panel", Anchor::Centre, {0.0f, 16.0f}, {520.0f, 620.0f}, b.Art(kArtRounded),
                         {0.06f, 0.07f, 0.12f, 0.85f});
  Label(b.scene, panel.Object(), "Title", Anchor::Top, {0.0f, -18.0f}, {480.0f, 70.0f}, "RESULTS", 60.0f,
        palette::kSun);
  auto& view = root.AddComponent<ResultView>();
  for (int i = 0; i < kRows; ++i) {
    view.Scores.emplace_back(BuildScoreRow(b, panel.Object(), "Row" + std::to_string(i + 1),
                                           {0.0f, -100.0f - 50.0f * static_cast<float>(i)}, kRowWidth));
  }
  Button& again = PillButton(b, panel.Object(), "Again", Anchor::Bottom, {0.0f, 24.0f}, {300.0f, 84.0f}, "PLAY AGAIN",
                             40.0f);
  again.clickOnSubmit = false;  // the mapper's "Submit" presses it, with a pad picture beside it
  MapPadButton(b, again, Input::kButtonSubmit, {190.0f, 0.0f});
  view.BindRestart(again);
  return {view, again};
}

// A name tag over a character while it is on the screen, an icon at the edge while it is not. The tag's
// object sits on the character's feet; the tag floats above its head.
Template MakeNameTagTemplate() {
  Template tag;
  tag.name = "NameTag";
  tag.build = [](SceneObject& root) {
    Scene& scene = root.GetScene();
    Builder b{.scene = scene, .canvas = root, .render = RenderSystem::Of(scene.GetEngine())};
    auto& rect = root.AddComponent<RectTransform>();
    kit::Place(rect, Anchor::BottomLeft, {0.0f, 0.0f}, {0.0f, 0.0f});
    rect.pivot = {0.5f, 0.5f};
    Image& nameBG = Picture(b.scene, root, "NameBG", Anchor::Centre, {0.0f, 92.0f}, {124.0f, 34.0f}, b.Art(kArtPill),
                            {1.0f, 1.0f, 1.0f, 0.88f});
    nameBG.borderScale = 34.0f / 64.0f;
    TextLabel& name = Label(b.scene, nameBG.Object(), "Name", Anchor::Stretch, {0.0f, 0.0f}, {-16.0f, 0.0f}, "", 24.0f,
                            palette::kWhite);
    name.effect = TextEffect::None;  // the colour tags on a light tag read on their own
    Image& iconBG = Picture(b.scene, root, "IconBG", Anchor::Centre, {0.0f, 0.0f}, {64.0f, 64.0f}, b.Art(kArtCircle),
                            {0.06f, 0.07f, 0.12f, 0.75f});
    Image& icon = Picture(b.scene, iconBG.Object(), "Icon", Anchor::Centre, {0.0f, 0.0f}, {48.0f, 48.0f}, {},
                          palette::kWhite);
    auto& poi = root.AddComponent<POI>();
    poi.rectTransform = &rect;
    poi.nameField = &name;
    poi.nameBG = &nameBG;
    poi.iconBG = &iconBG;
    poi.icon = &icon;
    poi.bullIcon = b.Art(kArtBull);
    poi.playerIcon = b.Art(kArtPlayer);
  };
  return tag;
}

// A word that bursts out in the middle of the screen and fades.
Template MakePopUpTemplate(std::string name, std::string word, glm::vec4 colour, float seconds) {
  Template popUp;
  popUp.name = name;
  popUp.build = [word = std::move(word), colour, seconds](SceneObject& root) {
    Scene& scene = root.GetScene();
    Builder b{.scene = scene, .canvas = root, .render = RenderSystem::Of(scene.GetEngine())};
    auto& rect = root.AddComponent<RectTransform>();
    kit::Place(rect, Anchor::Centre, {0.0f, 150.0f}, {560.0f, 180.0f});
    Picture(b.scene, root, "Glow", Anchor::Centre, {0.0f, 0.0f}, {520.0f, 240.0f}, b.Art(kArtSoft),
            {colour.r, colour.g, colour.b, 0.45f});
    TextLabel& text = Label(b.scene, root, "Word", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, word, 110.0f, colour);
    text.effectSize = 6.0f;
    root.AddComponent<PopUpEffect>().holdSeconds = seconds - 0.4f;
    root.AddComponent<SelfDestroyAfterNSecs>().NSecs = seconds;
  };
  return popUp;
}

}  // namespace

void RegisterGamePlayInterfaceTemplates(Resources& resources) {
  resources.Register(std::string(kNameTagTemplatePath), MakeNameTagTemplate());
  resources.Register(std::string(kBullHitPlayerTemplatePath),
                     MakePopUpTemplate("BullHitPlayer", "SMASH!", palette::kSun, 1.2f));
  resources.Register(std::string(kPlayerHitByBullTemplatePath),
                     MakePopUpTemplate("PlayerHitByBull", "OUCH!", {1.0f, 0.32f, 0.28f, 1.0f}, 1.2f));
}

GamePlayInterfaceParts BuildGamePlayInterface(Scene& scene, LevelManager& manager,
                                              VirtualJoystickController& joystick) {
  SceneObject& canvasObject = scene.CreateObject("Interface");
  // The panels line the top edge side by side: the whole reference width stays on screen in any window.
  canvasObject.AddComponent<Canvas>().scaleMode = Canvas::ScaleMode::Expand;
  canvasObject.AddComponent<RectTransform>();
  Builder builder{.scene = scene, .canvas = canvasObject, .render = RenderSystem::Of(scene.GetEngine())};

  const Resources& resources = scene.GetEngine().GetResources();

  // The name tags on a canvas of their own, under the rest, that scales with the screen's height as the
  // arena does, so a tag keeps its place over a head in any window.
  SceneObject& tags = scene.CreateObject("NameTags");
  auto& tagCanvas = tags.AddComponent<Canvas>();
  tagCanvas.sortingOrder = -1;
  tagCanvas.SetMatchWidthOrHeight(1.0f);
  tags.AddComponent<RectTransform>();
  auto& tracker = tags.AddComponent<POITracker>();
  tracker.POIPrefab = resources.Load(kNameTagTemplatePath);
  ScoreView& leaderboard = BuildLeaderboard(builder);
  GuageView& gauge = BuildGauge(builder);
  auto& gauges = gauge.Object().AddComponent<LocalPlayerGauges>();
  gauges.Manager = &manager;
  for (int i = 0; i < static_cast<int>(LocalPlayers::kMaxPlayers); ++i) {
    GuageView& own = i == 0 ? gauge : BuildGauge(builder, i);
    gauges.Gauges.emplace_back(&own);
    gauges.Names.emplace_back(own.Object().FindChild("Player")->GetComponent<TextLabel>());
  }
  CountDownDisplay& clock = BuildMatchClock(builder.scene, builder.canvas, builder.render, {160.0f, 68.0f}, "90");
  for (const Component* panel : {static_cast<const Component*>(&leaderboard), static_cast<const Component*>(&gauge),
                                 static_cast<const Component*>(&clock)}) {
    tracker.KeepClear.emplace_back(panel->GetComponent<RectTransform>());
  }
  VirtualJoystickDisplay& display = BuildJoystickDisplay(builder.scene, builder.canvas, builder.render);
  display.AttachController(&joystick);
  CountDownDisplayWithImages& countdown = BuildStartCountdown(builder.scene, builder.canvas, builder.render);
  RectTransform& popUps = Rect(scene, canvasObject, "BullAction", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  auto& bullAction = popUps.Object().AddComponent<BullActionView>();
  bullAction.bullHitPlayerEffectPrefab = resources.Load(kBullHitPlayerTemplatePath);
  bullAction.playerHitByBullEffectPrefab = resources.Load(kPlayerHitByBullTemplatePath);
  const ResultPage result = BuildResultPage(builder);
  SceneObject& startPage = BuildStartPage(builder, manager);

  auto& ui = scene.CreateObject("UIManager").AddComponent<UIManager>();
  ui.levelManager = &manager;
  ui.JoystickDisplay = &display;
  ui.InitialCountDownDisplay = &countdown;
  ui.GameCountDownDisplay = &clock;
  ui.SummaryView = &result.view;
  ui.POIsTrackingView = &tracker;
  ui.LeaderboardView = &leaderboard;
  ui.BullGuageView = &gauge;
  ui.BullActionEffectView = &bullAction;
  return {startPage, result.playAgain, tracker};
}

}  // namespace tumble
