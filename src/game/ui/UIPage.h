#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

class Image;

/// A page dot: one picture while its page is the current one, another while it is not. Only the images'
/// own enabled flags change, never their objects.
class UIPage : public Component {
public:
  /// Drawn while this page is current.
  Ref<Image> onImage;
  /// Drawn while another page is current.
  Ref<Image> offImage;

  /// Enables `onImage` and disables `offImage`.
  void SetToCurrent();
  /// Disables `onImage` and enables `offImage`.
  void SetToOff();

private:
  void Show(bool current);
};

}  // namespace tumble
