#pragma once

#include "engine/CachedComponent.h"
#include "engine/Component.h"

#include "render/Overlay2D.h"

#include <glm/vec2.hpp>

namespace tumble {

class Canvas;

/// Places one interface object inside its parent's rectangle, in interface units with x right and y up.
/// Each rectangle's own space has its origin at its bottom-left corner. The parent's rectangle is the
/// parent object's RectTransform, else the canvas on the parent or above it, else an empty rectangle at
/// the origin; a RectTransform on the canvas's own object covers the whole canvas. Showing and hiding is
/// the object's active flag. The object's local scale (x, y) scales the rectangle and its children about
/// its pivot; objects without a RectTransform between a rectangle and its children pass the space through.
///
/// The anchors mark a region of the parent (a point when anchorMin == anchorMax); the rectangle is that
/// region grown by `sizeDelta`, with its pivot `anchoredPosition` away from the anchor reference point
/// (the point of the region at the pivot's fractions).
class RectTransform : public Component {
public:
  /// A rectangle by its bottom-left corner and size, in interface units.
  struct Rectangle {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
  };

  /// Lower-left anchor as fractions (0..1) of the parent's width and height.
  glm::vec2 anchorMin{0.5f, 0.5f};
  /// Upper-right anchor as fractions (0..1) of the parent's width and height.
  glm::vec2 anchorMax{0.5f, 0.5f};
  /// The point the rectangle is placed and sized around, as fractions (0..1) of its own size.
  glm::vec2 pivot{0.5f, 0.5f};
  /// Interface units from the anchor reference point to the pivot.
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  /// Interface units added to the anchored region's size (the whole size when the anchors meet).
  glm::vec2 sizeDelta{100.0f, 100.0f};

  /// This rectangle in its parent's space (origin at the parent's bottom-left corner).
  Rectangle Rect() const;
  /// Interface units; negative when `sizeDelta` shrinks the anchored region past nothing.
  float Width() const { return Rect().width; }
  /// Interface units; negative when `sizeDelta` shrinks the anchored region past nothing.
  float Height() const { return Rect().height; }
  /// The pivot's offset from the centre of the parent's rectangle, in interface units, whatever the
  /// parent's pivot: equal to `anchoredPosition` when both anchors sit at the parent's centre. Zero on the
  /// canvas's own object.
  glm::vec2 LocalPosition() const;
  /// Moves the rectangle, through `anchoredPosition`, so that LocalPosition() reads `value`; ignored on
  /// the canvas's own object, which always covers the canvas.
  void SetLocalPosition(glm::vec2 value);

  /// This rectangle on the screen, in pixels from the bottom-left corner, local scales included.
  ScreenRect PixelRect() const;
  /// Whether `pixels` (screen, origin bottom-left) is inside PixelRect(), edges included.
  bool ContainsScreenPoint(glm::vec2 pixels) const;
  /// Moves the rectangle, through `anchoredPosition`, so that its pivot lands on `pixels` on the screen.
  void SetScreenPosition(glm::vec2 pixels);

  /// How a rectangle's own space (origin at its bottom-left corner, interface units) maps to the screen.
  struct Space {
    glm::vec2 origin{0.0f};  ///< screen pixels of the space's origin
    glm::vec2 scale{1.0f};   ///< screen pixels per unit
    glm::vec2 size{0.0f};    ///< the rectangle's size in its own units
  };
  /// The space of the rectangle of `object`: its canvas, its RectTransform, or (for other objects) its
  /// parent's space. Empty at the origin outside any canvas.
  static Space SpaceOf(const SceneObject* object);
  /// The space of this rectangle's own contents, from its parent's space.
  Space OwnSpace(const Space& parent) const;

private:
  /// The canvas on this object, or nullptr: asked at every level of every layout, many times a frame.
  const Canvas* OwnCanvas() const;
  glm::vec2 ParentSize() const;
  // The anchor reference point in the parent's space, for a parent of `parentSize`.
  glm::vec2 AnchorReference(glm::vec2 parentSize) const;

  CachedComponent<const Canvas> ownCanvas;
};

}  // namespace tumble
