/*
 * Builds interface pieces in layers: Rect makes an object and places it, Picture and Label add a
 * graphic to such a rectangle, and PillButton puts a label and a button on a picture. Each returns
 * the component it added, so a caller can adjust the result afterwards, as PillButton does with
 * its label's outline.
 */
#include "content/ui/InterfaceKit.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "widgets/Button.h"

#include <utility>

namespace tumble::kit {

namespace {

// Gives the point as a fraction of a rectangle, x to the right and y up. Stretch yields the
// centre, which Place uses for the pivot alone, since it sets the stretched anchors itself.
glm::vec2 AnchorPoint(Anchor anchor) {
  switch (anchor) {
    case Anchor::BottomLeft: return {0.0f, 0.0f};
    case Anchor::Bottom: return {0.5f, 0.0f};
    case Anchor::BottomRight: return {1.0f, 0.0f};
    case Anchor::Left: return {0.0f, 0.5f};
    case Anchor::Centre: return {0.5f, 0.5f};
    case Anchor::Right: return {1.0f, 0.5f};
    case Anchor::TopLeft: return {0.0f, 1.0f};
    case Anchor::Top: return {0.5f, 1.0f};
    case Anchor::TopRight: return {1.0f, 1.0f};
    case Anchor::Stretch: return {0.5f, 0.5f};
  }
  return {0.5f, 0.5f};
}

}  // namespace

void Place(RectTransform& rect, Anchor anchor, glm::vec2 position, glm::vec2 size) {
  if (anchor == Anchor::Stretch) {
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
  } else {
    rect.anchorMin = rect.anchorMax = AnchorPoint(anchor);
  }
  // With the pivot on the anchor's own point, Top at {0, -20} puts the rectangle's top edge 20
  // units below the parent's top edge, whatever its size.
  rect.pivot = AnchorPoint(anchor);
  rect.anchoredPosition = position;
  // Between stretched anchors this is added to the parent's size: {-24, 0} leaves 12 units free at
  // the left and right, as the pivot is central.
  rect.sizeDelta = size;
}

RectTransform& Rect(Scene& scene, SceneObject& parent, std::string name, Anchor anchor, glm::vec2 position,
                    glm::vec2 size) {
  auto& rect = scene.CreateObject(std::move(name), &parent).AddComponent<RectTransform>();
  Place(rect, anchor, position, size);
  return rect;
}

Image& Picture(Scene& scene, SceneObject& parent, std::string name, Anchor anchor, glm::vec2 position,
               glm::vec2 size, const Sprite& sprite, const glm::vec4& colour) {
  auto& image = Rect(scene, parent, std::move(name), anchor, position, size).Object().AddComponent<Image>();
  image.sprite = sprite;
  image.colour = colour;
  return image;
}

TextLabel& Label(Scene& scene, SceneObject& parent, std::string name, Anchor anchor, glm::vec2 position,
                 glm::vec2 size, std::string_view text, float fontSize, const glm::vec4& colour, TextAlign align) {
  auto& label = Rect(scene, parent, std::move(name), anchor, position, size).Object().AddComponent<TextLabel>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.colour = colour;
  label.alignment = align;
  label.shrinkToFit = true;
  label.effect = TextEffect::Outline;
  label.effectColour = palette::kInk;
  return label;
}

Button& PillButton(Scene& scene, SceneObject& parent, std::string name, Anchor anchor, glm::vec2 position,
                   glm::vec2 size, std::string_view word, float fontSize, const Sprite& pill) {
  Image& face = Picture(scene, parent, std::move(name), anchor, position, size, pill, palette::kSun);
  face.borderScale = size.y / 64.0f;  // the pill's round ends as tall as the button
  // The word's width is the button's less 0.3 of its height: a 90 unit tall pill keeps 13.5 units
  // free at each end, and a longer word shrinks to fit.
  TextLabel& label = Label(scene, face.Object(), "Label", Anchor::Stretch, {0.0f, 0.0f}, {-0.3f * size.y, 0.0f}, word,
                           fontSize, palette::kInk);
  // Label outlines in the same ink colour this word is drawn in, so the outline would only thicken
  // the letters.
  label.effect = TextEffect::None;
  auto& button = face.Object().AddComponent<Button>();
  button.targetGraphic = &face;
  button.clickOnSubmit = true;
  return button;
}

}  // namespace tumble::kit
