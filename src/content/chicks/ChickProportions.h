#pragma once

namespace tumble {

/// Measures of the chick, in metres, sized so the renderer can draw it from primitives: a body sphere, a
/// head sphere, a beak and two flat feet. The defaults make a round bird about 0.44 m tall. Heights are
/// derived from the parts, so the feet always rest on the floor and the head always sits on the body.
struct ChickProportions {
  float bodyRadius = 0.16f;   ///< the body is a sphere
  float legHeight = 0.03f;    ///< floor to the bottom of the body sphere (the legs are hidden under it)
  float headRadius = 0.10f;   ///< the head is a sphere
  float headRise = 0.15f;     ///< head centre above the body centre
  float headForward = 0.03f;  ///< head centre ahead of the body centre (toward +z)
  float beakLength = 0.06f;   ///< from the face to the tip, along +z
  float beakWidth = 0.04f;    ///< base of the beak, side to side and top to bottom
  float footLength = 0.08f;   ///< heel to toe, along +z; the foot bone sits at its middle
  float footWidth = 0.05f;    ///< side to side
  float footThickness = 0.015f;  ///< sole to the top of the foot
  float footSpacing = 0.11f;  ///< between the two feet's centres

  /// The body bone (the body sphere's centre) above the floor when standing.
  float BodyHeight() const { return legHeight + bodyRadius; }
  /// The head bone (the head sphere's centre) above the floor when standing.
  float HeadHeight() const { return BodyHeight() + headRise; }
  /// Top of the head above the floor when standing.
  float Height() const { return HeadHeight() + headRadius; }

  bool operator==(const ChickProportions&) const = default;
};

}  // namespace tumble
