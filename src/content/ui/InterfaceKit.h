#pragma once

#include "widgets/Image.h"
#include "widgets/RectTransform.h"
#include "widgets/TextLabel.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>

namespace tumble {

class Button;
class Scene;
class SceneObject;

/// Where a rectangle hangs in its parent: anchors and pivot at the same point of both, so that its
/// position is the offset of that point from the parent's matching point (x right, y up). Stretch fills the
/// parent, grown by the size given (negative insets).
enum class Anchor : std::uint8_t {
  BottomLeft, Bottom, BottomRight,
  Left, Centre, Right,
  TopLeft, Top, TopRight,
  Stretch,
};

/// Builds interface pieces in a few lines each; all sizes are interface units of the canvas.
namespace kit {

/// A new object under `parent` with a RectTransform placed by `anchor`.
RectTransform& Rect(Scene& scene, SceneObject& parent, std::string name, Anchor anchor, glm::vec2 position,
                    glm::vec2 size);
/// Places an existing rectangle by `anchor`.
void Place(RectTransform& rect, Anchor anchor, glm::vec2 position, glm::vec2 size);
/// An image on a new rectangle.
Image& Picture(Scene& scene, SceneObject& parent, std::string name, Anchor anchor, glm::vec2 position,
               glm::vec2 size, const Sprite& sprite, const glm::vec4& colour);
/// A text on a new rectangle, outlined so that it reads over the arena.
TextLabel& Label(Scene& scene, SceneObject& parent, std::string name, Anchor anchor, glm::vec2 position,
                 glm::vec2 size, std::string_view text, float fontSize, const glm::vec4& colour,
                 TextAlign align = TextAlign::Center);
/// A sun-coloured pill (`pill`: the kArtPill picture) with a dark word, a button that darkens while pressed;
/// Enter or a pad's confirm clicks it too.
Button& PillButton(Scene& scene, SceneObject& parent, std::string name, Anchor anchor, glm::vec2 position,
                   glm::vec2 size, std::string_view word, float fontSize, const Sprite& pill);

}  // namespace kit

/// The interface's colours: one palette, so that the pages look like one game.
namespace palette {
inline constexpr glm::vec4 kInk{0.08f, 0.09f, 0.14f, 1.0f};        // outlines and dark text
inline constexpr glm::vec4 kPanel{0.0f, 0.0f, 0.0f, 0.55f};       // dark see-through panels
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kSun{1.0f, 0.78f, 0.18f, 1.0f};        // buttons and highlights
inline constexpr glm::vec4 kChick{1.0f, 0.86f, 0.25f, 1.0f};      // a filled gauge cell
inline constexpr glm::vec4 kBull{0.78f, 0.16f, 0.14f, 1.0f};
inline constexpr glm::vec4 kGood{0.35f, 0.85f, 0.35f, 1.0f};
}  // namespace palette

}  // namespace tumble
