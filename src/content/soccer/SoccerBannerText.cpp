/*
 * Copies the banner's alpha to its word in each late tick, and does nothing while either is unset.
 */
#include "content/soccer/SoccerBannerText.h"

#include "widgets/Graphic.h"

namespace tumble {

void SoccerBannerText::OnLateTick() {
  const Graphic* banner = Banner.Get();
  Graphic* text = Text.Get();
  if (banner != nullptr && text != nullptr) text->SetAlpha(banner->Alpha());
}

}  // namespace tumble
