#include "game/ui/POI.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlThirdPerson.h"
#include "game/match/Constants.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"
#include "widgets/RectTransform.h"
#include "widgets/TextLabel.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace tumble {

namespace {

void ShowObjectOf(const Ref<Image>& image, bool shown) {
  if (Image* target = image.Get()) target->Object().SetActive(shown);
}

constexpr float kPanelGap = 6.0f;  // pixels between an edge icon moved aside and the panel it avoids
constexpr std::size_t kMostPanels = 8;  // keep-clear areas considered at once

}  // namespace

void POI::OnCreation() {
  if (!rectTransform || !nameField || !nameBG || !iconBG || !icon) {
    Log::Warning("Marker '{}' is missing{}{}{}{}{}; those parts stay as they are", Object().Name(),
                 rectTransform ? "" : " rectTransform", nameField ? "" : " nameField", nameBG ? "" : " nameBG",
                 iconBG ? "" : " iconBG", icon ? "" : " icon");
  }
  ShowObjectOf(nameBG, false);
  ShowObjectOf(iconBG, false);
}

void POI::OnEnable() { render = RenderSystem::Of(GetEngine()); }

void POI::OnFirstActivation() { buffer = static_cast<float>(GetInput().ScreenSize().x) * kBufferShare; }

void POI::StartTracking(UserControlThirdPerson& toTrack, std::string_view displayName) {
  linkedController = &toTrack;
  const CharacterThirdPerson* driven = toTrack.LinkedCharacter();
  const bool isPlayer = driven != nullptr && driven->IsPlayer;
  if (TextLabel* label = nameField.Get()) {
    std::string text(isPlayer ? "<color=green>" : "<color=red>");
    text.append(displayName);
    text.append("</color>");
    label->SetText(text);
  }
}

void POI::OnFrameTick() {
  const UserControlThirdPerson* controller = linkedController.Get();
  if (controller == nullptr) return;
  const CharacterThirdPerson* driven = controller->LinkedCharacter();
  const RenderSystem* system = render.Get();
  const Camera* camera = system != nullptr ? system->MainCamera() : Camera::Main(GetEngine());
  if (camera == nullptr && !warnedNoCamera) {
    Log::Warning("Marker '{}' finds no main camera; it stays where it is until there is one", Object().Name());
    warnedNoCamera = true;
  }
  if (driven == nullptr || camera == nullptr) return;

  glm::vec3 point = camera->WorldToScreenPoint(driven->BodyPosition());
  const glm::vec2 screen(GetInput().ScreenSize());
  bool offScreen = false;
  if (point.x < -buffer) {
    point.x = buffer;
    offScreen = true;
  } else if (point.x > screen.x + buffer) {
    point.x = screen.x - buffer;
    offScreen = true;
  }
  if (point.y < -buffer) {
    point.y = buffer;
    offScreen = true;
  } else if (point.y > screen.y + buffer) {
    point.y = screen.y - buffer;
    offScreen = true;
  }

  ShowObjectOf(nameBG, !offScreen);
  ShowObjectOf(iconBG, offScreen);
  if (offScreen) {
    if (Image* edgeIcon = icon.Get()) {
      edgeIcon->sprite = driven->Object().CompareTag(Constants::TagBull) ? bullIcon : playerIcon;
    }
  }
  glm::vec2 at(point.x, point.y);
  if (offScreen) at = ClearOfPanels(at, screen);
  // Depth plays no part on a screen-space canvas.
  if (RectTransform* placement = rectTransform.Get()) placement->SetScreenPosition(at);
}

glm::vec2 POI::ClearOfPanels(glm::vec2 point, glm::vec2 screen) const {
  const Image* background = iconBG.Get();
  const RectTransform* box = background != nullptr ? background->GetComponent<RectTransform>() : nullptr;
  const RectTransform* placement = rectTransform.Get();
  if (keepClear == nullptr || box == nullptr || placement == nullptr) return point;
  // The icon's middle and half size, as laid out under the marker's pivot.
  const ScreenRect iconArea = box->PixelRect();
  const ScreenRect markerArea = placement->PixelRect();
  const glm::vec2 half = 0.5f * glm::vec2(iconArea.width, iconArea.height);
  const glm::vec2 offset = glm::vec2(iconArea.x, iconArea.y) + half -
                           glm::vec2(markerArea.x + markerArea.width * placement->pivot.x,
                                     markerArea.y + markerArea.height * placement->pivot.y);
  glm::vec2 centre = point + offset;

  // The icon slides along its edge: sideways on the top edge, up or down on a side one. Each panel across
  // its path blocks a stretch of that slide (widened by the icon's half size and a gap); touching stretches
  // join, and an icon inside one goes to its nearer end that is still on screen.
  const int along = point.y >= screen.y - buffer ? 0 : 1;
  const int across = 1 - along;
  struct Stretch {
    float low = 0.0f;
    float high = 0.0f;
    float bottom = 0.0f;  // the lowest panel bottom in it, for an icon with nowhere to slide
  };
  std::array<Stretch, kMostPanels> stretches{};
  std::size_t count = 0;
  for (const Ref<RectTransform>& panel : *keepClear) {
    const RectTransform* rect = panel.Get();
    if (rect == nullptr || !rect->Object().ActiveInHierarchy() || count == stretches.size()) continue;
    const ScreenRect r = rect->PixelRect();
    const glm::vec2 min(r.x, r.y);
    const glm::vec2 max(r.x + r.width, r.y + r.height);
    if (centre[across] + half[across] <= min[across] || centre[across] - half[across] >= max[across]) continue;
    stretches[count++] = {min[along] - half[along] - kPanelGap, max[along] + half[along] + kPanelGap, r.y};
  }
  // An insertion sort by the stretches' start: a handful of panels.
  for (std::size_t i = 1; i < count; ++i) {
    for (std::size_t j = i; j > 0 && stretches[j].low < stretches[j - 1].low; --j) std::swap(stretches[j], stretches[j - 1]);
  }
  Stretch blocked;
  bool inside = false;
  for (std::size_t i = 0; i < count && !inside;) {
    blocked = stretches[i++];
    for (; i < count && stretches[i].low <= blocked.high; ++i) {
      blocked.high = std::max(blocked.high, stretches[i].high);
      blocked.bottom = std::min(blocked.bottom, stretches[i].bottom);
    }
    inside = centre[along] > blocked.low && centre[along] < blocked.high;
  }
  if (!inside) return point;
  const float first = buffer;
  const float last = screen[along] - buffer;
  const bool lowFits = blocked.low >= first;
  const bool highFits = blocked.high <= last;
  if (lowFits && (!highFits || centre[along] - blocked.low <= blocked.high - centre[along])) {
    centre[along] = blocked.low;
  } else if (highFits) {
    centre[along] = blocked.high;
  } else {
    centre.y = blocked.bottom - half.y - kPanelGap;  // no room beside them: below the panels
  }
  return centre - offset;
}

}  // namespace tumble
