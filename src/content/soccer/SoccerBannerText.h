#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

class Graphic;

/// Keeps a banner's word as see-through as the banner: a blink fades the banner's picture, and the word
/// on it must fade along.
class SoccerBannerText : public Component {
public:
  /// The banner whose alpha is followed, and the word that follows it; both required.
  Ref<Graphic> Banner;
  Ref<Graphic> Text;

protected:
  /// After the tweens of the frame have moved the banner.
  void OnLateTick() override;
};

}  // namespace tumble
