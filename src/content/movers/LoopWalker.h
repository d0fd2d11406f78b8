#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "game/movers/Movement.h"

#include <vector>

namespace tumble {


/// Walks a mover round a loop of points: each arrival sends it on to the next.
class LoopWalker : public Component {
public:
  Ref<Movement> mover;
  /// The loop, in walking order; at least one.
  std::vector<Ref<SceneObject>> points;

protected:
  void OnFirstActivation() override;

private:
  void OnArrived(Movement& arrived);
  void SendToCurrent();

  std::size_t current = 0;
  Subscription<Movement, Movement&> arrival;
};

}  // namespace tumble
