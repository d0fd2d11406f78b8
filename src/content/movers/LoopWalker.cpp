/*
 * Keeps an index into the points: every arrival moves it on by one, wraps it at the end and sends
 * the mover there.
 */
#include "content/movers/LoopWalker.h"

#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"

namespace tumble {

void LoopWalker::OnFirstActivation() {
  const SceneObject* first = points.empty() ? nullptr : points.front().Get();
  if (!CheckRequiredReferences(*this, "LoopWalker", {{"mover", mover}, {"points", first}})) return;
  // Subscribed before the first send, so even an immediate arrival is heard.
  arrival.Set<&LoopWalker::OnArrived>(*mover, &Movement::OnReachedDestination, *this);
  SendToCurrent();
}

void LoopWalker::OnArrived(Movement& /*arrived*/) {
  // With four points, index 3 wraps to 4 % 4 = 0.
  current = (current + 1) % points.size();
  SendToCurrent();
}

void LoopWalker::SendToCurrent() {
  Movement* walker = mover.Get();
  const SceneObject* point = points[current].Get();
  if (walker != nullptr && point != nullptr) walker->MoveTo(point->Position());
}

}  // namespace tumble
