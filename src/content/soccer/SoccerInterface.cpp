#include "content/soccer/SoccerInterface.h"

#include "content/soccer/SoccerColours.h"
#include "content/soccer/SoccerHud.h"
#include "content/soccer/SoccerResultPanel.h"
#include "content/soccer/SoccerScoreBoard.h"
#include "content/soccer/SoccerStartPage.h"
#include "content/ui/InterfaceKit.h"
#include "content/ui/JoinRow.h"
#include "content/ui/UiArt.h"
#include "game/characters/VirtualJoystickController.h"
#include "game/characters/VirtualJoystickDisplay.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/ui/CountDownDisplay.h"
#include "game/ui/CountDownDisplayWithImages.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "render/RenderSystem.h"
#include "widgets/Button.h"
#include "widgets/Canvas.h"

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

// Where the finger hint presses before it drags up: below the thumb's resting place (30 % up the screen).
constexpr glm::vec2 kHintStart{0.0f, 110.0f};
// The clock's pill at the top; the teams' scores either side of it.
constexpr glm::vec2 kClockSize{150.0f, 68.0f};
constexpr float kScoreOffset = 150.0f;
constexpr glm::vec2 kScoreSize{120.0f, 68.0f};

SoccerStartPage& BuildStartPage(Builder& b, LevelManagerSoccerMode& manager) {
  RectTransform& page = Rect(b.scene, b.canvas, "StartPage", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  SceneObject& root = page.Object();
  Picture(b.scene, root, "Backdrop", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {}, {0.0f, 0.0f, 0.0f, 0.35f});
  Label(b.scene, root, "Title", Anchor::Top, {0.0f, -90.0f}, {900.0f, 150.0f}, "TUMBLE", 130.0f, palette::kSun);
  Label(b.scene, root, "Mode", Anchor::Top, {0.0f, -225.0f}, {900.0f, 80.0f}, "SOCCER", 70.0f, palette::kWhite);
  Label(b.scene, root, "Tagline", Anchor::Top, {0.0f, -310.0f}, {1100.0f, 50.0f},
        "Push the ball into the <color=#5A9EFF>blue</color> goal, keep it out of yours!", 34.0f, palette::kWhite);

  Button& play = kit::PillButton(b.scene, root, "PlayButton", Anchor::Centre, {0.0f, -110.0f}, {340.0f, 110.0f}, "PLAY",
                                 60.0f, b.Art(kArtPill));
  // Between the tagline and PLAY. The local players sit red, blue, red, blue (AssignTeamSeats), so each place
  // shows its side's colour.
  BuildJoinRow(b.scene, root, b.render, {0.0f, -22.0f}, 60.0f,
               {kRedTeamColour, kBlueTeamColour, kRedTeamColour, kBlueTeamColour}, play);

  // The hints stand clear of the banner strip along the bottom edge.
  Label(b.scene, root, "Hint", Anchor::Bottom, {0.0f, 132.0f}, {1100.0f, 40.0f},
        "Drag anywhere to run, let go to dash into the ball", 28.0f, {1.0f, 1.0f, 1.0f, 0.85f});
  Label(b.scene, root, "Keys", Anchor::Bottom, {0.0f, 90.0f}, {1100.0f, 36.0f},
        "Keys: W A S D or arrows to run, Space to dash   Pad: left stick to run, B to dash", 24.0f,
        {1.0f, 1.0f, 1.0f, 0.7f});

  auto& start = root.AddComponent<SoccerStartPage>();
  start.Manager = &manager;
  start.PlayButton = &play;
  return start;
}

// A joystick as the player sees it: a ring for the base and a disc for the knob.
Image& JoystickPicture(Builder& b, SceneObject& parent, std::string name, Anchor anchor, glm::vec2 position) {
  Image& base = Picture(b.scene, parent, std::move(name), anchor, position, {200.0f, 200.0f}, b.Art(kArtRing),
                        {1.0f, 1.0f, 1.0f, 0.6f});
  Picture(b.scene, base.Object(), "Knob", Anchor::Centre, {0.0f, 0.0f}, {90.0f, 90.0f}, b.Art(kArtCircle),
          {1.0f, 1.0f, 1.0f, 0.85f});
  return base;
}

VirtualJoystickDisplay& BuildJoystickDisplay(Builder& b) {
  // The display places its base from the canvas's bottom-left corner, with the picture's middle under the
  // finger.
  Image& base = JoystickPicture(b, b.canvas, "Joystick", Anchor::BottomLeft, {0.0f, 0.0f});
  base.Object().GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  Image& knob = *base.Object().FindChild("Knob")->GetComponent<Image>();
  TextLabel& hint = Label(b.scene, base.Object(), "DragToMove", Anchor::Centre, {0.0f, 150.0f}, {500.0f, 44.0f},
                          "Drag to move", 32.0f, palette::kWhite);
  auto& display = base.Object().AddComponent<VirtualJoystickDisplay>();
  display.carrot = knob.Object().GetComponent<RectTransform>();
  display.DragToMove = hint.Object().GetComponent<RectTransform>();
  return display;
}

// The start countdown: 3, 2, 1 in coloured discs where the clock will be, and a finger that shows how to
// drag the joystick.
CountDownDisplayWithImages& BuildStartCountdown(Builder& b) {
  RectTransform& area = Rect(b.scene, b.canvas, "InitialCountDown", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  SceneObject& root = area.Object();

  struct Step {
    const char* name;
    glm::vec4 colour;
  };
  const Step steps[] = {{"3", {0.93f, 0.36f, 0.22f, 1.0f}}, {"2", palette::kSun}, {"1", palette::kGood}};
  Graphic* parts[3][2] = {};
  for (int i = 0; i < 3; ++i) {
    const Step& step = steps[i];
    // The display fades these from white, so the disc's colour is in its picture.
    Image& disc = Picture(b.scene, root, std::string("BG") + step.name, Anchor::Top, {0.0f, -30.0f}, {180.0f, 180.0f},
                          UiTintedSprite(b.render, kArtCircle, step.colour), palette::kWhite);
    TextLabel& numeral = Label(b.scene, disc.Object(), std::string("N") + step.name, Anchor::Stretch, {0.0f, 0.0f},
                               {0.0f, 0.0f}, step.name, 144.0f, palette::kWhite);
    // A shadow, not an outline: the numeral fades, and a fading outline's copies grey its middle.
    numeral.effect = TextEffect::Shadow;
    numeral.effectSize = 6.0f;
    parts[i][0] = &disc;
    parts[i][1] = &numeral;
  }

  Image& control = JoystickPicture(b, root, "HintJoystick", Anchor::Bottom, kHintStart);
  control.Object().GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  Image& touched = Picture(b.scene, control.Object(), "Touched", Anchor::Centre, {0.0f, 0.0f}, {130.0f, 130.0f},
                           b.Art(kArtTouch), {1.0f, 1.0f, 1.0f, 0.0f});
  RectTransform& fingerBox = Rect(b.scene, control.Object(), "Finger", Anchor::Centre, {0.0f, 0.0f}, {0.0f, 0.0f});
  // The fingertip (the picture's top centre) on the box's centre, the hand below it.
  Image& finger = Picture(b.scene, fingerBox.Object(), "Hand", Anchor::Centre, {0.0f, 0.0f}, {120.0f, 120.0f},
                          b.Art(kArtFinger), {1.0f, 1.0f, 1.0f, 0.0f});
  finger.Object().GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};

  auto& display = root.AddComponent<CountDownDisplayWithImages>();
  display.BG3 = parts[0][0];
  display.N3 = parts[0][1];
  display.BG2 = parts[1][0];
  display.N2 = parts[1][1];
  display.BG1 = parts[2][0];
  display.N1 = parts[2][1];
  display.fingerImage = &finger;
  display.touchedImage = &touched;
  display.controlContainer = control.Object().GetComponent<RectTransform>();
  display.fingerContainer = &fingerBox;
  return display;
}

// The match clock: whole seconds on a dark pill at the top.
CountDownDisplay& BuildClock(Builder& b) {
  Image& pill = Picture(b.scene, b.canvas, "GameCountDown", Anchor::Top, {0.0f, -14.0f}, kClockSize, b.Art(kArtPill),
                        {0.0f, 0.0f, 0.0f, 0.75f});
  pill.borderScale = kClockSize.y / 64.0f;
  TextLabel& digits = Label(b.scene, pill.Object(), "Time", Anchor::Stretch, {0.0f, 0.0f}, {-24.0f, 0.0f}, "60", 50.0f,
                            palette::kWhite);
  auto& clock = pill.Object().AddComponent<CountDownDisplay>();
  clock.timerField = &digits;
  return clock;
}

// The score: the red team's goals left of the clock, the blue team's right of it, each on its colour.
SoccerScoreBoard& BuildScore(Builder& b, LevelManagerSoccerMode& manager) {
  RectTransform& area = Rect(b.scene, b.canvas, "Score", Anchor::Top, {0.0f, -14.0f},
                             {2.0f * kScoreOffset + kScoreSize.x, kScoreSize.y});
  SceneObject& root = area.Object();
  TextLabel* numbers[2] = {};
  const struct {
    const char* name;
    float x;
    glm::vec4 colour;
  } sides[] = {{"Mine", -kScoreOffset, kRedTeamInterface}, {"Theirs", kScoreOffset, kBlueTeamInterface}};
  for (int i = 0; i < 2; ++i) {
    Image& pill = Picture(b.scene, root, sides[i].name, Anchor::Centre, {sides[i].x, 0.0f}, kScoreSize, b.Art(kArtPill),
                          sides[i].colour);
    pill.borderScale = kScoreSize.y / 64.0f;
    numbers[i] = &Label(b.scene, pill.Object(), "Goals", Anchor::Stretch, {0.0f, 0.0f}, {-24.0f, 0.0f}, "0", 54.0f,
                        palette::kWhite);
  }
  auto& board = root.AddComponent<SoccerScoreBoard>();
  board.Manager = &manager;
  board.MyScore = numbers[0];
  board.TheirScore = numbers[1];
  return board;
}

// The result at the end, with the restart: the result and score in a card at the top and the button low
// down, so the player's character celebrating (or not) in the middle, the camera circling it, stays in view.
SoccerResultPanel& BuildResultPanel(Builder& b, LevelManagerSoccerMode& manager) {
  RectTransform& page = Rect(b.scene, b.canvas, "Result", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  SceneObject& root = page.Object();
  Picture(b.scene, root, "Backdrop", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {}, {0.0f, 0.0f, 0.0f, 0.2f});
  Image& panel = Picture(b.scene, root, "Panel", Anchor::Top, {0.0f, -96.0f}, {560.0f, 180.0f}, b.Art(kArtRounded),
                         {0.06f, 0.07f, 0.12f, 0.85f});
  TextLabel& title = Label(b.scene, panel.Object(), "Title", Anchor::Top, {0.0f, -8.0f}, {520.0f, 100.0f}, "", 88.0f,
                           palette::kSun);
  title.effectSize = 4.0f;
  TextLabel& score = Label(b.scene, panel.Object(), "Score", Anchor::Bottom, {0.0f, 10.0f}, {520.0f, 70.0f}, "", 64.0f,
                           palette::kWhite);
  // Clear of the banner strip along the bottom edge.
  Button& again = kit::PillButton(b.scene, root, "Again", Anchor::Bottom, {0.0f, 150.0f}, {320.0f, 90.0f}, "PLAY AGAIN",
                                  42.0f, b.Art(kArtPill));
  auto& result = root.AddComponent<SoccerResultPanel>();
  result.Manager = &manager;
  result.Title = &title;
  result.Score = &score;
  result.PlayAgain = &again;
  return result;
}

}  // namespace

SoccerInterfaceParts BuildSoccerInterface(Scene& scene, LevelManagerSoccerMode& manager,
                                          VirtualJoystickController& joystick) {
  SceneObject& canvasObject = scene.CreateObject("Interface");
  canvasObject.AddComponent<Canvas>().scaleMode = Canvas::ScaleMode::Expand;
  canvasObject.AddComponent<RectTransform>();
  Builder builder{.scene = scene, .canvas = canvasObject, .render = RenderSystem::Of(scene.GetEngine())};

  SoccerScoreBoard& score = BuildScore(builder, manager);
  CountDownDisplay& clock = BuildClock(builder);
  VirtualJoystickDisplay& display = BuildJoystickDisplay(builder);
  display.AttachController(&joystick);
  CountDownDisplayWithImages& countdown = BuildStartCountdown(builder);
  SoccerResultPanel& result = BuildResultPanel(builder, manager);
  SoccerStartPage& startPage = BuildStartPage(builder, manager);

  auto& hud = scene.CreateObject("SoccerHud").AddComponent<SoccerHud>();
  hud.Manager = &manager;
  hud.JoystickDisplay = &display;
  hud.StartCountdown = &countdown;
  hud.Clock = &clock;
  hud.Score = &score;
  hud.Result = &result;
  return {startPage, score, result, hud};
}

}  // namespace tumble
