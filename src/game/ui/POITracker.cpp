/*
 * Creates one marker per tracked source from a template, and keeps references to the markers so
 * that they can be destroyed together.
 */
#include "game/ui/POITracker.h"

#include "game/ui/POI.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "widgets/RectTransform.h"

namespace tumble {

void POITracker::StartTracking(UserControlThirdPerson& toTrack, std::string_view displayName) {
  if (POIPrefab == nullptr) {
    Log::Warning("Marker tracker '{}' has no marker template; '{}' gets no marker", Object().Name(), displayName);
    return;
  }
  SceneObject& instance = GetScene().Instantiate(*POIPrefab, &Object());
  POI* marker = instance.GetComponent<POI>();
  if (marker == nullptr) {
    Log::Warning("Marker template '{}' has no POI on its root; '{}' gets no marker", POIPrefab->name, displayName);
    // The copy is already a child of this tracker, so it has to be removed when it cannot serve as
    // a marker.
    instance.Destroy();
    return;
  }
  // The marker keeps a pointer to this list, not a copy, so the tracker must outlive it.
  marker->KeepClearOf(&KeepClear);
  marker->StartTracking(toTrack, displayName);
  pois.emplace_back(marker);
}

void POITracker::StopTrackingAll() {
  for (const Ref<POI>& marker : pois) {
    if (POI* poi = marker.Get()) poi->Object().Destroy();
  }
  pois.clear();
}

}  // namespace tumble
