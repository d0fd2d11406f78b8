#pragma once

#include <string_view>

namespace tumble {

/// Game-wide constants: layer numbers, tags and tuning numbers shared by several components. They are
/// compile-time values, so they hold from before any other use and never change.
struct Constants {
  static constexpr float WorldLeft = -7.7f;
  static constexpr float WorldRight = 7.5f;
  static constexpr float WorldTop = 11.74f;
  static constexpr float WorldBottom = -12.42f;
  static constexpr int DamageDetectionBufferSize = 20;

  /// Animated colliders of characters and chicks; eaters and the AI search it.
  static constexpr int LayerAnimation = 8;
  static constexpr int LayerRagdoll = 9;
  /// The arena floor, which the touch-to-point controller picks.
  static constexpr int LayerBaord = 4;

  static constexpr std::string_view TagEgg = "Egg";
  static constexpr std::string_view TagEggGold = "EggGold";
  static constexpr std::string_view TagChick = "Chick";
  static constexpr std::string_view TagChickGold = "ChickGold";
  static constexpr std::string_view TagMe = "Me";
  /// The roster characters' capsules: what the bull eats and chicks may run to.
  static constexpr std::string_view TagPlayer = "Player";
  /// The bull's capsule.
  static constexpr std::string_view TagBull = "Bull";
  /// The arena's walls.
  static constexpr std::string_view TagWall = "Wall";

  /// Not a limit of the chick spawner.
  static constexpr int MaxChicks = 30;
  static constexpr int NormalEggToDiamond = 1;
  static constexpr int GoldEggToDiamond = 3;
  static constexpr int RewardAmount = 8;
  static constexpr int DoubleRewardOfferThreashold = 15;
  static constexpr int GiftInterval = 6;
  static constexpr int InterstitialEngaging = 5;

  static constexpr float LongMinY = -5.5f;
  static constexpr float LongMaxY = 1.6f;
  static constexpr float LongMinZ = 1.7f;
  static constexpr float LongMaxZ = -0.1f;
  static constexpr float ChasingDistance = 8.0f;
};

}  // namespace tumble
