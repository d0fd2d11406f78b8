#pragma once

#include "game/ui/UIPage.h"

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace tumble {

/// A row of page dots, in page order, for the on-screen controls that turn pages.
class UIPagination : public Component {
public:
  /// The dots, one per page; empty until the scene fills it.
  std::vector<Ref<UIPage>> pages;

  /// Marks page `pageIndex` (0-based) as current and every other page as not. An index outside the list
  /// is refused with a warning and changes nothing.
  void ShowPage(int pageIndex);
};

}  // namespace tumble
