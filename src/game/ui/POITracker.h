#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string_view>
#include <vector>

namespace tumble {

class POI;
class RectTransform;
class UserControlThirdPerson;
struct Template;

/// Owns the floating markers of the roster characters, one per tracked control source, as its children.
class POITracker : public Component {
public:
  /// Marker template; its root carries the POI. Owned by the resource store.
  const Template* POIPrefab = nullptr;
  /// Screen areas the markers' edge icons stay out of (the panels along the top); set before tracking.
  std::vector<Ref<RectTransform>> KeepClear;

  /// Builds a marker from `POIPrefab` under this tracker and starts it on `toTrack` and `displayName`.
  /// Without a template, or with one that has no POI on its root, it warns and builds nothing.
  void StartTracking(UserControlThirdPerson& toTrack, std::string_view displayName);
  /// Destroys every marker (at the end of the frame) and forgets them.
  void StopTrackingAll();

  /// The live markers, in the order they were started.
  const std::vector<Ref<POI>>& Markers() const { return pois; }

private:
  std::vector<Ref<POI>> pois;
};

}  // namespace tumble
