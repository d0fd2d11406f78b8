#pragma once

#include <initializer_list>

namespace tumble {

/// Measures of the toy-like humanoid every puppet is built from, in metres. The defaults make a character
/// about 1.4 m tall with a big round head and short limbs. Heights are derived from the parts (so the feet
/// always touch the floor): change a length and the pelvis and the top of the head follow.
struct HumanoidProportions {
  float headRadius = 0.24f;      ///< the head is a sphere sitting on the neck
  float neckLength = 0.04f;      ///< top of the spine to the bottom of the head
  float spineLength = 0.34f;     ///< waist joint to the top of the shoulders
  float waistHeight = 0.06f;     ///< waist joint above the pelvis bone
  float torsoWidth = 0.34f;      ///< chest side to side
  float torsoDepth = 0.22f;      ///< chest front to back; also the pelvis height when lying on the floor
  float shoulderWidth = 0.40f;   ///< between the two shoulder joints
  float shoulderDrop = 0.05f;    ///< shoulder joints below the top of the spine
  float upperArmLength = 0.20f;  ///< shoulder to elbow
  float lowerArmLength = 0.22f;  ///< elbow to the tip of the (mitten) hand
  float armWidth = 0.09f;        ///< diameter of the arm pieces
  float hipWidth = 0.18f;        ///< between the two hip joints
  float hipDrop = 0.06f;         ///< hip joints below the pelvis bone
  float upperLegLength = 0.25f;  ///< hip to knee
  float lowerLegLength = 0.27f;  ///< knee to the sole of the foot
  float legWidth = 0.11f;        ///< diameter of the leg pieces

  /// Hip joints above the floor when standing straight.
  float LegLength() const { return upperLegLength + lowerLegLength; }
  /// The pelvis bone above the floor when standing.
  float PelvisHeight() const { return LegLength() + hipDrop; }
  /// The neck joint (the head bone) above the floor when standing.
  float NeckHeight() const { return PelvisHeight() + waistHeight + spineLength + neckLength; }
  /// Top of the head above the floor when standing.
  float Height() const { return NeckHeight() + 2.0f * headRadius; }

  /// Every length times `factor` (positive): the same character larger or smaller.
  HumanoidProportions Scaled(float factor) const {
    HumanoidProportions p = *this;
    for (float* length : {&p.headRadius, &p.neckLength, &p.spineLength, &p.waistHeight, &p.torsoWidth,
                          &p.torsoDepth, &p.shoulderWidth, &p.shoulderDrop, &p.upperArmLength, &p.lowerArmLength,
                          &p.armWidth, &p.hipWidth, &p.hipDrop, &p.upperLegLength, &p.lowerLegLength, &p.legWidth}) {
      *length *= factor;
    }
    return p;
  }

  bool operator==(const HumanoidProportions&) const = default;
};

}  // namespace tumble
