#pragma once

#include "engine/Component.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace tumble {

class WidgetSystem;

/// The root of an interface: lays its rectangles out in interface units, so that a layout made for the
/// reference resolution keeps its proportions on any screen. The canvas is scaled by one factor (pixels
/// per interface unit) that blends, in log space, the factor that would fit the reference width and the
/// one that would fit the reference height. Needs no renderer: the screen size comes from the input. While
/// enabled it takes part in the engine's WidgetSystem, which draws it and hit-tests its buttons.
class Canvas : public Component {
public:
  /// How the scale factor follows the screen.
  enum class ScaleMode : std::uint8_t {
    MatchWidthOrHeight,  ///< the log-space blend of `MatchWidthOrHeight()`
    Expand,              ///< the reference fits inside any screen: the smaller of the two fits
  };

  /// Canvases with a higher order draw over those with a lower one.
  int sortingOrder = 0;
  ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;

  /// Interface units a layout is made for until set.
  static constexpr glm::vec2 kDefaultReferenceResolution{1280.0f, 720.0f};

  /// Interface units the layout is made for; both positive.
  glm::vec2 ReferenceResolution() const { return referenceResolution; }
  /// Refused with a warning unless both sides are positive and finite.
  void SetReferenceResolution(glm::vec2 value);
  /// 0 keeps the reference width on screen, 1 the reference height, values between blend the two.
  float MatchWidthOrHeight() const { return matchWidthOrHeight; }
  /// Clamped to [0, 1]; NaN is refused with a warning.
  void SetMatchWidthOrHeight(float value);

  /// Screen size in pixels (the input's drawable size).
  glm::vec2 ScreenSize() const;
  /// Pixels per interface unit; positive.
  float ScaleFactor() const;
  /// Size of the canvas rectangle in interface units: the screen size over the scale factor.
  glm::vec2 Size() const;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class WidgetSystem;
  WidgetSystem* system = nullptr;  // while enabled; emptied when the system goes first
  glm::vec2 referenceResolution = kDefaultReferenceResolution;
  float matchWidthOrHeight = 0.5f;
};

}  // namespace tumble
