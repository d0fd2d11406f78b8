/*
 * Lights one page dot and turns off the rest in a single pass.
 */
#include "game/ui/UIPagination.h"

#include "engine/Log.h"

#include <cstddef>

namespace tumble {

void UIPagination::ShowPage(int pageIndex) {
  // With 3 pages, 0 to 2 pass; an empty list refuses every index.
  if (pageIndex < 0 || static_cast<std::size_t>(pageIndex) >= pages.size()) {
    Log::Warning("Pagination '{}' has no page {} (it has {})", Object().Name(), pageIndex, pages.size());
    return;
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    UIPage* page = pages[i].Get();
    // A dot that is gone is skipped without a warning.
    if (page == nullptr) continue;
    if (i == static_cast<std::size_t>(pageIndex)) {
      page->SetToCurrent();
    } else {
      page->SetToOff();
    }
  }
}

}  // namespace tumble
