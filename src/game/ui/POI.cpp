#include "game/ui/POI.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlThirdPerson.h"
#include "game/match/Constants.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "render/Camera.h"
#include "widgets/RectTransform.h"
#include "widgets/TextLabel.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace tumble {

namespace {

void ShowObjectOf(const Ref<Image>& image, bool shown) {
  if (Image* target = image.Get()) target->Object().SetActive(shown);
}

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
  const Camera* camera = Camera::Main(GetEngine());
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
  // Depth plays no part on a screen-space canvas.
  if (RectTransform* placement = rectTransform.Get()) placement->SetScreenPosition({point.x, point.y});
}

}  // namespace tumble
