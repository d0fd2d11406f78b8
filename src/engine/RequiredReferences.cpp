/*
 * Turns reference checks already evaluated by the caller into one pass-or-disable decision,
 * gathering every failure before it logs.
 */
#include "engine/RequiredReferences.h"

#include "engine/Component.h"
#include "engine/Log.h"

#include <string>

namespace tumble {

bool CheckRequiredReferences(Component& component, std::string_view componentName,
                             std::initializer_list<RequiredReference> references) {
  std::string missing;  // only built when something is wrong
  for (const RequiredReference& reference : references) {
    if (reference.set) continue;
    if (!missing.empty()) missing += ", ";
    missing += reference.field;
  }
  // On success the component is left untouched, so one that was disabled stays disabled.
  if (missing.empty()) return true;
  Log::Error("{} on '{}' is missing its {}; it is switched off", componentName, component.Object().Name(), missing);
  component.SetEnabled(false);
  return false;
}

}  // namespace tumble
