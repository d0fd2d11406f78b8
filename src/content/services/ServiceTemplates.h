#pragma once

#include <string_view>

namespace tumble {

class Resources;

/// This build's game id at the ad service.
inline constexpr std::string_view kAdGameId = "tumble-local";

/// Registers the services' stored templates: "AnalyticsManager", which the analytics singleton makes
/// itself from, and the ad cards' view.
void RegisterServiceTemplates(Resources& resources);

}  // namespace tumble
