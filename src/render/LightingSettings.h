#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace tumble {

/// The scene's light: one sun with shadows and a two-colour sky/ground ambient. Colours are linear RGB;
/// the renderer lights in linear space and encodes sRGB at the end.
struct LightingSettings {
  /// Unit direction the sunlight travels, from the sun into the scene. The default comes from above the
  /// front-left (the side toward -x and -z) at 50° of elevation, so shadows fall back and to the right.
  glm::vec3 sunDirection = glm::normalize(glm::vec3(0.45451948f, -0.76604444f, 0.45451948f));
  glm::vec3 sunColour{1.0f, 0.95f, 0.86f};
  /// Multiplies the sun's colour.
  float sunIntensity = 0.85f;
  /// Ambient light on surfaces facing straight up.
  glm::vec3 skyColour{0.30f, 0.34f, 0.42f};
  /// Ambient light on surfaces facing straight down; sides get the mean of the two.
  glm::vec3 groundColour{0.17f, 0.15f, 0.13f};
  /// Where nothing is drawn.
  glm::vec3 backgroundColour{0.48f, 0.70f, 0.88f};
  /// Metres from the camera within which shadows are cast and received; beyond, everything is lit.
  float shadowDistance = 30.0f;
};

}  // namespace tumble
