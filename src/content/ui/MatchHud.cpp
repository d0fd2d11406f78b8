#include "content/ui/MatchHud.h"

#include "content/ui/InterfaceKit.h"
#include "content/ui/UiArt.h"
#include "game/characters/VirtualJoystickDisplay.h"
#include "game/ui/CountDownDisplay.h"
#include "game/ui/CountDownDisplayWithImages.h"

#include "engine/Scene.h"
#include "widgets/Image.h"
#include "widgets/RectTransform.h"
#include "widgets/TextLabel.h"

#include <string>

namespace tumble {

namespace {

using kit::Label;
using kit::Picture;
using kit::Rect;

struct Builder {
  Scene& scene;
  SceneObject& canvas;
  RenderSystem* render = nullptr;

  Sprite Art(std::string_view name) const { return UiSprite(render, name); }
};

// A joystick as the player sees it: a ring for the base and a disc for the knob.
Image& JoystickPicture(Builder& b, SceneObject& parent, std::string name, Anchor anchor, glm::vec2 position) {
  Image& base = Picture(b.scene, parent, std::move(name), anchor, position, {200.0f, 200.0f}, b.Art(kArtRing),
                        {1.0f, 1.0f, 1.0f, 0.6f});
  Picture(b.scene, base.Object(), "Knob", Anchor::Centre, {0.0f, 0.0f}, {90.0f, 90.0f}, b.Art(kArtCircle),
          {1.0f, 1.0f, 1.0f, 0.85f});
  return base;
}

VirtualJoystickDisplay& JoystickDisplay(Builder& b, SceneObject& parent) {
  // The display places its base from the bottom-left corner of `parent` (which fills the canvas), with the
  // picture's middle under the finger.
  Image& base = JoystickPicture(b, parent, "Joystick", Anchor::BottomLeft, {0.0f, 0.0f});
  base.Object().GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  Image& knob = *base.Object().FindChild("Knob")->GetComponent<Image>();
  TextLabel& hint = Label(b.scene, base.Object(), "DragToMove", Anchor::Centre, {0.0f, 150.0f}, {500.0f, 44.0f},
                          "Drag to move", 32.0f, palette::kWhite);
  auto& display = base.Object().AddComponent<VirtualJoystickDisplay>();
  display.carrot = knob.Object().GetComponent<RectTransform>();
  display.DragToMove = hint.Object().GetComponent<RectTransform>();
  return display;
}

FingerHintPicture FingerHint(Builder& b, SceneObject& parent, glm::vec2 position) {
  Image& control = JoystickPicture(b, parent, "HintJoystick", Anchor::Bottom, position);
  auto& area = *control.Object().GetComponent<RectTransform>();
  area.pivot = {0.5f, 0.5f};
  Image& touched = Picture(b.scene, control.Object(), "Touched", Anchor::Centre, {0.0f, 0.0f}, {130.0f, 130.0f},
                           b.Art(kArtTouch), {1.0f, 1.0f, 1.0f, 0.0f});
  RectTransform& fingerBox = Rect(b.scene, control.Object(), "Finger", Anchor::Centre, {0.0f, 0.0f}, {0.0f, 0.0f});
  // The fingertip (the picture's top centre) on the box's centre, the hand below it.
  Image& finger = Picture(b.scene, fingerBox.Object(), "Hand", Anchor::Centre, {0.0f, 0.0f}, {120.0f, 120.0f},
                          b.Art(kArtFinger), {1.0f, 1.0f, 1.0f, 0.0f});
  finger.Object().GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};
  return {area, touched, fingerBox, finger};
}

// The start countdown: 3, 2, 1 in coloured discs, and a finger that shows how to drag the joystick.
CountDownDisplayWithImages& StartCountdown(Builder& b) {
  RectTransform& area = Rect(b.scene, b.canvas, "InitialCountDown", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  SceneObject& root = area.Object();

  struct Step {
    const char* name;
    const char* numeral;
    glm::vec4 colour;
  };
  const Step steps[] = {
      {"3", "3", {0.93f, 0.36f, 0.22f, 1.0f}},
      {"2", "2", palette::kSun},
      {"1", "1", palette::kGood},
  };
  Graphic* parts[3][2] = {};
  for (int i = 0; i < 3; ++i) {
    const Step& step = steps[i];
    // High up, where the clock will be, clear of most of the finger's drag. The display fades these from
    // white, so the disc's colour is in its picture.
    Image& disc = Picture(b.scene, root, std::string("BG") + step.name, Anchor::Top, {0.0f, -30.0f},
                          {180.0f, 180.0f}, UiTintedSprite(b.render, kArtCircle, step.colour), palette::kWhite);
    TextLabel& numeral = Label(b.scene, disc.Object(), std::string("N") + step.name, Anchor::Stretch, {0.0f, 0.0f},
                               {0.0f, 0.0f}, step.numeral, 144.0f, palette::kWhite);
    // A shadow, not an outline: the numeral fades, and a fading outline's copies grey its middle.
    numeral.effect = TextEffect::Shadow;
    numeral.effectSize = 6.0f;
    parts[i][0] = &disc;
    parts[i][1] = &numeral;
  }

  // The joystick area the finger drags, from where the thumb rests; over the numerals, which its drag
  // reaches.
  const FingerHintPicture hint = FingerHint(b, root, kFingerHintStart);

  auto& display = root.AddComponent<CountDownDisplayWithImages>();
  display.BG3 = parts[0][0];
  display.N3 = parts[0][1];
  display.BG2 = parts[1][0];
  display.N2 = parts[1][1];
  display.BG1 = parts[2][0];
  display.N1 = parts[2][1];
  display.fingerImage = &hint.finger;
  display.touchedImage = &hint.touched;
  display.controlContainer = &hint.control;
  display.fingerContainer = &hint.fingerBox;
  return display;
}

// The match clock: whole seconds on a dark pill at the top.
CountDownDisplay& Clock(Builder& b, glm::vec2 size, std::string_view start) {
  // Darker than the other panels: edge icons pinned to the top of the screen pass under it.
  Image& pill = Picture(b.scene, b.canvas, "GameCountDown", Anchor::Top, {0.0f, -14.0f}, size, b.Art(kArtPill),
                        {0.0f, 0.0f, 0.0f, 0.75f});
  pill.borderScale = size.y / 64.0f;
  TextLabel& digits = Label(b.scene, pill.Object(), "Time", Anchor::Stretch, {0.0f, 0.0f}, {-24.0f, 0.0f}, start, 50.0f,
                            palette::kWhite);
  auto& clock = pill.Object().AddComponent<CountDownDisplay>();
  clock.timerField = &digits;
  return clock;
}

}  // namespace

VirtualJoystickDisplay& BuildJoystickDisplay(Scene& scene, SceneObject& parent, RenderSystem* render) {
  Builder b{.scene = scene, .canvas = parent, .render = render};
  return JoystickDisplay(b, parent);
}

FingerHintPicture BuildFingerHintPicture(Scene& scene, SceneObject& parent, RenderSystem* render,
                                         glm::vec2 position) {
  Builder b{.scene = scene, .canvas = parent, .render = render};
  return FingerHint(b, parent, position);
}

CountDownDisplayWithImages& BuildStartCountdown(Scene& scene, SceneObject& canvas, RenderSystem* render) {
  Builder b{.scene = scene, .canvas = canvas, .render = render};
  return StartCountdown(b);
}

CountDownDisplay& BuildMatchClock(Scene& scene, SceneObject& canvas, RenderSystem* render, glm::vec2 size,
                                  std::string_view start) {
  Builder b{.scene = scene, .canvas = canvas, .render = render};
  return Clock(b, size, start);
}

}  // namespace tumble
