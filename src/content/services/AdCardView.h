#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SelfCreatingInstance.h"

#include <string_view>

namespace tumble {

class AdService;
class Engine;
class Image;
class RectTransform;
class Resources;
class TextLabel;

/// Draws what the ad service shows, on a canvas of its own above the game's: the full-screen card of an
/// interstitial or a rewarded video (a promotion of the other match type, a countdown, a close button) and
/// the banner strip at its position. The service keeps the state; this view only reads it, after the
/// service has advanced it (late tick), and passes the player's close to it: a tap on the close button or
/// the confirm button ("Submit"), read from the input the window hands the card while it is up.
///
/// One view serves the whole run: it lives on a root that survives scene loads, made by `Instance`, so a
/// card shown just before a scene reloads stays up over the next one.
class AdCardView : public Component {
public:
  /// The stored template of the view's canvas and parts.
  static constexpr std::string_view kTemplatePath = "Services/AdCards";

  /// The run's view, made in `engine` on first use; nullptr (logged) without the template.
  static AdCardView* Instance(Engine& engine) { return instance.Get(engine); }

  // The parts, set by the template; all required.
  Ref<SceneObject> Card;            ///< the full-screen card, shown while the service has one up
  Ref<SceneObject> SoccerPoster;    ///< the card's picture when it promotes the soccer match
  Ref<SceneObject> ChickPoster;     ///< and when it promotes the chick match
  Ref<TextLabel> Title;
  Ref<TextLabel> Pitch;             ///< one line under the title
  Ref<TextLabel> Countdown;         ///< whole seconds until the card ends by itself
  Ref<Image> Progress;              ///< fills as the card plays
  Ref<RectTransform> CloseButton;   ///< shown, and taps on it count, while the card can be closed
  Ref<SceneObject> SkipHint;        ///< in its place until then
  Ref<TextLabel> SkipHintText;
  Ref<RectTransform> Banner;        ///< the banner strip, placed at the service's banner position
  Ref<TextLabel> BannerText;
  Ref<SceneObject> BannerSoccerIcon;
  Ref<SceneObject> BannerChickIcon;

protected:
  void OnEnable() override;
  void OnFirstActivation() override;
  /// After the systems animate: the service has moved its card on for this frame.
  void OnLateTick() override;

private:
  enum class Promotes : std::uint8_t { Nothing, Soccer, Chick };

  void ShowPromotion(Promotes what);
  void ShowBanner(const AdService& ads);
  /// Takes the player's close from the card's input; the card may end here.
  void TakeClose(AdService& ads);
  void ShowCard(const AdService& ads);

  static inline SelfCreatingInstance<AdCardView> instance{kTemplatePath, "AdCardView"};

  Ref<AdService> service;  // found at enable
  bool ready = false;      // the parts were checked
  Promotes promoting = Promotes::Nothing;
  bool closePressed = false;  // a press began on the close button
  int shownSeconds = -1;      // on the countdown now
  int shownSkipSeconds = -1;  // on the skip hint now
  int bannerAt = -1;          // the banner position it was placed at
};

/// Registers the view's template under AdCardView::kTemplatePath.
void RegisterAdCardTemplate(Resources& resources);

}  // namespace tumble
