#pragma once

#include "engine/Component.h"
#include "engine/SelfCreatingInstance.h"

#include <string_view>

namespace tumble {

class Engine;

/// Records the app's openings in the save data. A singleton that makes itself on first use from the
/// stored template "AnalyticsManager" and lives for the rest of the run, whatever scenes are loaded.
class AnalyticsManager : public Component {
public:
  /// The stored template the singleton is made from.
  static constexpr std::string_view kTemplateName = "AnalyticsManager";

  /// The singleton, made in `engine` on first use; nullptr (logged) when the template is missing.
  static AnalyticsManager* Instance(Engine& engine) { return instance.Get(engine); }

  /// Stores now as the last app open and, on the very first run, as the daily-reward time too. Needs the
  /// save data's singleton; without it nothing is stored (logged).
  void Init();

private:
  static inline SelfCreatingInstance<AnalyticsManager> instance{kTemplateName, "AnalyticsManager"};
};

}  // namespace tumble
