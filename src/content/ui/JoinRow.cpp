/*
 * Lays out four equal places side by side and hands their graphics to a JoinedPlayersView, which
 * fills them in while the page runs. Names, captions and device pictures therefore start empty
 * here. The play button is switched from submit to the start button before the row is built.
 */
#include "content/ui/JoinRow.h"

#include "content/ui/InterfaceKit.h"
#include "content/ui/JoinedPlayersView.h"
#include "content/ui/UiArt.h"
#include "game/characters/ControllerKeyMapper.h"

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "widgets/Button.h"

#include <string>

namespace tumble {

namespace {

constexpr float kPlaceWidth = 250.0f;
constexpr float kPlaceGap = 20.0f;
constexpr float kPadPictureSize = 64.0f;
constexpr float kPadPictureGap = 45.0f;  // from the button's right end to the picture's middle

// Gives the click to a ControllerKeyMapper in place of the button's own submit handling; with both
// on, a press meant to join a player could also start the match.
void PressOnStart(Scene& scene, RenderSystem* render, Button& play) {
  play.clickOnSubmit = false;
  const RectTransform* rect = play.GetComponent<RectTransform>();
  // Measured from the button's middle: a button 300 units wide puts the picture's middle at 150 +
  // 45 = 195. Without a rectangle only the gap counts.
  const float offset = (rect != nullptr ? 0.5f * rect->sizeDelta.x : 0.0f) + kPadPictureGap;
  Image& picture = kit::Picture(scene, play.Object(), "PadButton", Anchor::Centre, {offset, 0.0f},
                                {kPadPictureSize, kPadPictureSize}, {}, palette::kWhite);
  picture.preserveAspect = true;
  auto& mapper = play.Object().AddComponent<ControllerKeyMapper>();
  mapper.button = &play;
  mapper.image = &picture;
  mapper.controllerButtonKey = std::string(Input::kButtonStart);
  mapper.controllerImage = UiSprite(render, kArtPad);
  mapper.controllerImagePS = UiSprite(render, kArtPadSony);
}

}  // namespace

JoinedPlayersView& BuildJoinRow(Scene& scene, SceneObject& page, RenderSystem* render, glm::vec2 position,
                                float height, const std::array<glm::vec3, 4>& colours, Button& play) {
  PressOnStart(scene, render, play);
  // Four places and three gaps make 1060 units; the row adds one more gap at each end, 1100 in
  // all.
  const float width = 4.0f * kPlaceWidth + 3.0f * kPlaceGap;
  RectTransform& row = kit::Rect(scene, page, "Players", Anchor::Centre, position, {width + 2.0f * kPlaceGap, height});
  auto& view = row.Object().AddComponent<JoinedPlayersView>();
  view.Colours = colours;
  view.KeysLeft = UiSprite(render, kArtKeysLeft);
  view.KeysRight = UiSprite(render, kArtKeysRight);
  view.Pad = UiSprite(render, kArtPad);
  for (int i = 0; i < 4; ++i) {
    // Centres the four places on the row: x is -405, -135, 135 and 405.
    const float x = (static_cast<float>(i) - 1.5f) * (kPlaceWidth + kPlaceGap);
    Image& panel = kit::Picture(scene, row.Object(), "Player" + std::to_string(i + 1), Anchor::Centre, {x, 0.0f},
                                {kPlaceWidth, height}, UiSprite(render, kArtRounded), {0.0f, 0.0f, 0.0f, 0.45f});
    panel.borderScale = 0.6f;
    TextLabel& name = kit::Label(scene, panel.Object(), "Name", Anchor::Left, {10.0f, 0.0f}, {60.0f, height}, "",
                                 34.0f, palette::kWhite);
    // Leaves 4 units above and below. The caption begins 132 units from the panel's left edge and
    // this square at 70, so a row taller than 70 makes the two overlap.
    const float picture = height - 8.0f;
    Image& device = kit::Picture(scene, panel.Object(), "Device", Anchor::Left, {70.0f, 0.0f}, {picture, picture}, {},
                                 palette::kWhite);
    device.preserveAspect = true;
    TextLabel& caption = kit::Label(scene, panel.Object(), "Caption", Anchor::Right, {-8.0f, 0.0f},
                                    {110.0f, height}, "", 19.0f, palette::kWhite);
    caption.shrinkToFit = true;
    // The view matches slots to players, colours and names by index, so they must be pushed with
    // P1 first.
    view.Slots.push_back({&panel, &name, &device, &caption});
  }
  return view;
}

}  // namespace tumble
