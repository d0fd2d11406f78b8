/*
 * Shows one of two images by switching their enabled flags in opposite directions.
 */
#include "game/ui/UIPage.h"

#include "engine/Log.h"
#include "widgets/Image.h"

namespace tumble {

void UIPage::SetToCurrent() { Show(true); }

void UIPage::SetToOff() { Show(false); }

void UIPage::Show(bool current) {
  Image* on = onImage.Get();
  Image* off = offImage.Get();
  if (on == nullptr || off == nullptr) {
    // With both images missing, the one warning names only the current-page image.
    Log::Warning("Page '{}' lacks its {} image", Object().Name(), on == nullptr ? "current-page" : "other-page");
  }
  if (on != nullptr) on->SetEnabled(current);
  if (off != nullptr) off->SetEnabled(!current);
}

}  // namespace tumble
