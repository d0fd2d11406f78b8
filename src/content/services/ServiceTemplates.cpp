/*
 * Fills the resources with the templates from which the analytics manager and the ad view are
 * made.
 */
#include "content/services/ServiceTemplates.h"

#include "content/services/AdCardView.h"
#include "game/services/AnalyticsManager.h"

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"

#include <string>

namespace tumble {

namespace {

Template MakeAnalyticsTemplate() {
  Template analytics;
  analytics.name = std::string(AnalyticsManager::kTemplateName);
  // Adding the component is left to the build function, so registering creates no manager.
  analytics.build = [](SceneObject& root) { root.AddComponent<AnalyticsManager>(); };
  return analytics;
}

}  // namespace

void RegisterServiceTemplates(Resources& resources) {
  // The key equals the template's own name; both come from one constant.
  resources.Register(std::string(AnalyticsManager::kTemplateName), MakeAnalyticsTemplate());
  RegisterAdCardTemplate(resources);
}

}  // namespace tumble
