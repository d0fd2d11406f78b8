#pragma once

namespace tumble {

class FXManager;
class Scene;

/// The scene's effects manager with every effect template the game has: world confetti and fireworks,
/// emoji, stun stars, the wall flash and the dust puff, and the interface confetti and fireworks overlays
/// (made switched off under the manager). The templates must be registered first.
FXManager& BuildEffectsManager(Scene& scene);

}  // namespace tumble
