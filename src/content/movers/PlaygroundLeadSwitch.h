#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <array>
#include <vector>

namespace tumble {

class FormationKeeper;
class Movement;
class ScreenTouchController;
class TextLabel;

/// The movers playground's keys: 1, 2 and 3 put the straight, the burst or the drifting mover at the head
/// of the file, where the old lead stood and facing its way, and hand it to the touch; the label says
/// which leads.
class PlaygroundLeadSwitch : public Component {
public:
  Ref<FormationKeeper> formation;
  Ref<ScreenTouchController> touch;
  /// Straight, bursts, drifting: each on an object of its own, shown only while it leads.
  std::array<Ref<Movement>, 3> leads;
  /// The followers, in file order.
  std::vector<Ref<SceneObject>> file;
  Ref<TextLabel> label;

  /// Puts lead `index` (0..2) at the head of the file.
  void Select(int index);
  int Selected() const { return selected; }

protected:
  void OnFirstActivation() override;
  void OnFrameTick() override;

private:
  int selected = 0;
};

}  // namespace tumble
