#include "content/soccer/SoccerPageButton.h"

#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"

namespace tumble {

void SoccerPageButton::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "SoccerPageButton", {{"Control", Control}, {"From", From}, {"To", To}})) return;
  clicks.Set<&SoccerPageButton::Turn>(*Control, &Button::Clicked, *this);
}

void SoccerPageButton::Turn() {
  // The new page first: the button's own page may hold this component, and hiding it ends the click.
  if (SceneObject* to = To.Get()) to->SetActive(true);
  if (SceneObject* from = From.Get()) from->SetActive(false);
}

}  // namespace tumble
