#pragma once

#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace tumble {

/// Shows or hides the object of the panel `panel` refers to; a panel that has gone (or none) is left alone.
template <class T>
void ShowPanel(const Ref<T>& panel, bool shown) {
  if (T* component = panel.Get()) component->Object().SetActive(shown);
}

}  // namespace tumble
