#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "widgets/Image.h"

#include <glm/vec2.hpp>

#include <string_view>
#include <vector>

namespace tumble {

class RectTransform;
class RenderSystem;
class TextLabel;
class UserControlThirdPerson;

/// A floating marker of one roster character, on a screen-space canvas (element positions are screen
/// pixels). It follows a control source, so it follows whatever body that source drives: the character,
/// or the bull while the character owns it. While the body is on screen the marker shows the name tag at
/// the body's projected position; further than `buffer` pixels beyond an edge, it shows an edge icon
/// `buffer` pixels inside that edge instead.
class POI : public Component {
public:
  /// Moved each frame so that its pivot lands on the marker's screen point.
  Ref<RectTransform> rectTransform;
  /// The name, coloured by rich-text tags.
  Ref<TextLabel> nameField;
  /// Name tag background; its object is shown while the body is on screen.
  Ref<Image> nameBG;
  /// Edge icon background; its object is shown while the body is off screen.
  Ref<Image> iconBG;
  /// The edge icon, showing `bullIcon` or `playerIcon`.
  Ref<Image> icon;
  /// Edge icon of a body tagged as the bull.
  Sprite bullIcon;
  /// Edge icon of any other body.
  Sprite playerIcon;

  /// Share of the screen width that becomes `buffer` at first activation.
  static constexpr float kBufferShare = 0.05f;

  /// Follows `toTrack` from the next frame on and names the marker `displayName`: green when the
  /// character `toTrack` drives now is the human player's, red otherwise (so a human player who owns
  /// the bull at this moment is red). The colour is not revisited later.
  void StartTracking(UserControlThirdPerson& toTrack, std::string_view displayName);

  /// Pixels beyond the screen edges that still count as on screen, and the edge icon's inset.
  float Buffer() const { return buffer; }

  /// Screen areas an edge icon stays out of (the panels along the top): an icon that would land on one
  /// slides along its edge past it, or, with no room beside it, down below it. The list belongs to the
  /// caller (the tracker) and must outlive the marker; nullptr: none.
  void KeepClearOf(const std::vector<Ref<RectTransform>>* areas) { keepClear = areas; }

protected:
  /// Hides the name tag and the edge icon until the first frame places the marker.
  void OnCreation() override;
  /// The buffer becomes kBufferShare of the screen width.
  void OnFirstActivation() override;
  /// Finds the render system, whose main camera projects the body.
  void OnEnable() override;
  /// Projects the followed body with the main camera, clamps it into the screen when off screen and
  /// moves the marker there. Nothing happens while no source is followed.
  void OnFrameTick() override;

private:
  /// `point` (an edge icon's screen position) moved out of the keep-clear areas.
  glm::vec2 ClearOfPanels(glm::vec2 point, glm::vec2 screen) const;

  Ref<UserControlThirdPerson> linkedController;
  const std::vector<Ref<RectTransform>>* keepClear = nullptr;
  float buffer = 30.0f;
  bool warnedNoCamera = false;
  Ref<RenderSystem> render;  // found at enable; without one the scene's cameras are searched
};

}  // namespace tumble
