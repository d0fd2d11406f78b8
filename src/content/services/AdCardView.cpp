/*
 * Builds and drives the canvas that draws the ad service's card and banner. The template's build
 * function lays out both parts under one root and stores references to them in the view, which
 * refuses to work until those references have been checked. In each late tick the view picks the
 * promotion, places the banner, takes the player's close and then draws the card from the
 * service's state. Texts and placement are remembered as last shown and rewritten only when they
 * change, so the remembered values must be reset whenever the card goes away.
 */
#include "content/services/AdCardView.h"

#include "content/chickmatch/GamePlayScene.h"
#include "content/ui/InterfaceKit.h"
#include "content/ui/UiArt.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/RequiredReferences.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "render/RenderSystem.h"
#include "sdk/AdService.h"
#include "widgets/Canvas.h"
#include "widgets/Image.h"
#include "widgets/RectTransform.h"
#include "widgets/TextLabel.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace tumble {

namespace {

using kit::Label;
using kit::Picture;
using kit::Rect;

// Over every canvas of the game's own.
constexpr int kSortingOrder = 100;

// Sizes are in canvas units. A poster 800 wide in a panel 860 wide leaves 30 on each side, the
// same gap as its offset from the panel's top.
constexpr glm::vec2 kPanelSize{860.0f, 560.0f};
constexpr glm::vec2 kPosterSize{800.0f, 270.0f};
constexpr glm::vec2 kBannerSize{600.0f, 56.0f};
// The banner keeps this far from the screen's edge.
constexpr float kBannerMargin = 6.0f;

constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.06f, 0.78f};
constexpr glm::vec4 kPanel{0.06f, 0.07f, 0.12f, 1.0f};
constexpr glm::vec4 kPitch{0.30f, 0.60f, 0.34f, 1.0f};
constexpr glm::vec4 kArenaFloor{0.62f, 0.74f, 0.52f, 1.0f};
constexpr glm::vec4 kLines{1.0f, 1.0f, 1.0f, 0.55f};
constexpr glm::vec4 kRedTeam{0.92f, 0.28f, 0.24f, 1.0f};
constexpr glm::vec4 kBlueTeam{0.26f, 0.48f, 0.96f, 1.0f};
constexpr glm::vec4 kDim{1.0f, 1.0f, 1.0f, 0.7f};

// The words of one promotion: title and pitch go on the card, banner on the strip. The matching
// pictures are switched separately in ShowPromotion.
struct Promotion {
  const char* title;
  const char* pitch;
  const char* banner;
};

constexpr Promotion kSoccer{"Try the soccer match!", "Team up, chase the ball and score before the whistle",
                            "New: the soccer match!"};
constexpr Promotion kChick{"Try the chick match!", "Eat three chicks, turn into the bull and smash everyone",
                           "Play the chick match!"};

/// What the template is built with.
struct Builder {
  // Held by reference, so a builder must not outlive the build call that made it.
  Scene& scene;
  RenderSystem* render = nullptr;

  Sprite Art(std::string_view name) const { return UiSprite(render, name); }
};

// A football: a white disc, a dark rim and five dark patches round a middle one.
void Ball(Builder& b, SceneObject& parent, glm::vec2 at, float size) {
  // The disc is the parent of the rim and patches, so hiding or moving the object named "Ball"
  // takes the whole picture along.
  Image& ball = Picture(b.scene, parent, "Ball", Anchor::Centre, at, {size, size}, b.Art(kArtCircle), palette::kWhite);
  Picture(b.scene, ball.Object(), "Rim", Anchor::Centre, {0.0f, 0.0f}, {size, size}, b.Art(kArtRing), palette::kInk);
  const float patch = 0.24f * size;
  Picture(b.scene, ball.Object(), "Patch", Anchor::Centre, {0.0f, 0.0f}, {patch, patch}, b.Art(kArtCircle),
          palette::kInk);
  for (int i = 0; i < 5; ++i) {
    // The first patch sits at the top and the others follow every 72 degrees. At size 120 their
    // centres are 43.2 from the middle and each is about 23 wide, so they end near 54.7, inside
    // the disc's radius of 60.
    const float angle = glm::radians(90.0f + 72.0f * static_cast<float>(i));
    const glm::vec2 offset = 0.36f * size * glm::vec2(std::cos(angle), std::sin(angle));
    Picture(b.scene, ball.Object(), "Patch" + std::to_string(i), Anchor::Centre, offset, {0.8f * patch, 0.8f * patch},
            b.Art(kArtCircle), palette::kInk);
  }
}

// The soccer match in one picture: a pitch with its halfway line, a player of each team and the ball.
SceneObject& SoccerPoster(Builder& b, SceneObject& panel) {
  // The pitch itself is the root of the picture, so switching this one object shows or hides the
  // players, lines and ball together.
  Image& pitch = Picture(b.scene, panel, "SoccerPoster", Anchor::Top, {0.0f, -30.0f}, kPosterSize, b.Art(kArtRounded),
                         kPitch);
  SceneObject& root = pitch.Object();
  Picture(b.scene, root, "HalfwayLine", Anchor::Centre, {0.0f, 0.0f}, {6.0f, kPosterSize.y}, {}, kLines);
  Picture(b.scene, root, "CentreCircle", Anchor::Centre, {0.0f, 0.0f}, {190.0f, 190.0f}, b.Art(kArtRing), kLines);
  Picture(b.scene, root, "Red", Anchor::Centre, {-250.0f, -10.0f}, {190.0f, 190.0f}, b.Art(kArtPlayer), kRedTeam);
  Picture(b.scene, root, "Blue", Anchor::Centre, {250.0f, -10.0f}, {190.0f, 190.0f}, b.Art(kArtPlayer), kBlueTeam);
  // Made before the ball so that the ball is drawn over it.
  Picture(b.scene, root, "BallShadow", Anchor::Centre, {6.0f, -62.0f}, {140.0f, 40.0f}, b.Art(kArtSoft),
          {0.0f, 0.0f, 0.0f, 0.45f});
  Ball(b, root, {0.0f, 6.0f}, 120.0f);
  return root;
}

// The chick match in one picture: the bull among chicks on the arena's floor.
SceneObject& ChickPoster(Builder& b, SceneObject& panel) {
  // Has the same anchor, offset and size as the soccer poster, so the two can take each other's
  // place without moving anything else on the card.
  Image& floor = Picture(b.scene, panel, "ChickPoster", Anchor::Top, {0.0f, -30.0f}, kPosterSize, b.Art(kArtRounded),
                         kArenaFloor);
  SceneObject& root = floor.Object();
  Picture(b.scene, root, "Bull", Anchor::Centre, {0.0f, 0.0f}, {220.0f, 220.0f}, b.Art(kArtBull), palette::kWhite);
  // Each chick has its own place and size, which keeps the group from looking like a row of
  // copies.
  const struct {
    glm::vec2 at;
    float size;
  } chicks[] = {{{-270.0f, -40.0f}, 130.0f}, {{-140.0f, 60.0f}, 96.0f}, {{160.0f, -60.0f}, 116.0f},
                {{285.0f, 45.0f}, 104.0f}};
  for (const auto& chick : chicks) {
    Picture(b.scene, root, "Chick", Anchor::Centre, chick.at, {chick.size, chick.size}, b.Art(kArtChick),
            palette::kWhite);
  }
  return root;
}

// A small dark tag that says the thing is an ad.
void AdTag(Builder& b, SceneObject& parent, Anchor anchor, glm::vec2 at) {
  Image& tag = Picture(b.scene, parent, "AdTag", anchor, at, {60.0f, 32.0f}, b.Art(kArtPill), {0.0f, 0.0f, 0.0f, 0.55f});
  tag.borderScale = 0.5f;
  TextLabel& word = Label(b.scene, tag.Object(), "Word", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, "AD", 20.0f,
                          palette::kWhite);
  word.effect = TextEffect::None;
}

// Lays out the card from back to front, as later parts are drawn over earlier ones. Title, pitch,
// countdown and hint start with empty texts, which ShowPromotion and ShowCard fill in.
void BuildCard(Builder& b, SceneObject& root, AdCardView& view) {
  RectTransform& card = Rect(b.scene, root, "Card", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  Picture(b.scene, card.Object(), "Backdrop", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {}, kBackdrop);
  Image& panel = Picture(b.scene, card.Object(), "Panel", Anchor::Centre, {0.0f, 0.0f}, kPanelSize, b.Art(kArtRounded),
                         kPanel);
  panel.borderScale = 1.5f;
  SceneObject& face = panel.Object();

  // Both posters are built in the same spot, and ShowPromotion leaves one of them active.
  view.SoccerPoster = &SoccerPoster(b, face);
  view.ChickPoster = &ChickPoster(b, face);
  for (SceneObject* poster : {view.SoccerPoster.Get(), view.ChickPoster.Get()}) {
    AdTag(b, *poster, Anchor::TopLeft, {14.0f, -14.0f});
  }

  // Measured down from the panel's top: the poster ends at 30 + 270 = 300, the title starts at 318
  // and ends at 402, and the pitch line starts at 400. Changing the poster's height means moving
  // both texts.
  TextLabel& title = Label(b.scene, face, "Title", Anchor::Top, {0.0f, -318.0f}, {800.0f, 84.0f}, "", 66.0f,
                           palette::kSun);
  title.effectSize = 4.0f;
  TextLabel& pitch = Label(b.scene, face, "Pitch", Anchor::Top, {0.0f, -400.0f}, {800.0f, 44.0f}, "", 30.0f,
                           palette::kWhite);

  // Time left: a bar that fills, and the seconds above it.
  TextLabel& countdown = Label(b.scene, face, "Countdown", Anchor::Bottom, {0.0f, 50.0f}, {800.0f, 36.0f}, "", 26.0f,
                               kDim);
  // Plain bars: a filled nine-slice would squeeze its round end into a wedge.
  Image& track = Picture(b.scene, face, "Track", Anchor::Bottom, {0.0f, 30.0f}, {800.0f, 10.0f}, {},
                         {1.0f, 1.0f, 1.0f, 0.14f});
  // A child stretched over the track, so its fill amount is directly the share of the track that
  // is covered.
  Image& progress = Picture(b.scene, track.Object(), "Progress", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {},
                            palette::kSun);
  progress.fillMethod = Image::FillMethod::Horizontal;
  progress.fillAmount = 0.0f;

  // The close button over the poster's top-right corner, and the hint that holds its place until then.
  Image& close = Picture(b.scene, face, "Close", Anchor::TopRight, {-42.0f, -42.0f}, {68.0f, 68.0f},
                         b.Art(kArtCircle), palette::kWhite);
  Picture(b.scene, close.Object(), "Rim", Anchor::Centre, {0.0f, 0.0f}, {68.0f, 68.0f}, b.Art(kArtRing), palette::kInk);
  TextLabel& cross = Label(b.scene, close.Object(), "Cross", Anchor::Stretch, {0.0f, 2.0f}, {0.0f, 0.0f}, "X", 38.0f,
                           palette::kInk);
  cross.effect = TextEffect::None;
  Image& hint = Picture(b.scene, face, "SkipHint", Anchor::TopRight, {-42.0f, -42.0f}, {180.0f, 46.0f},
                        b.Art(kArtPill), {0.0f, 0.0f, 0.0f, 0.6f});
  hint.borderScale = 46.0f / 64.0f;
  TextLabel& hintText = Label(b.scene, hint.Object(), "Text", Anchor::Stretch, {0.0f, 0.0f}, {-20.0f, 0.0f}, "",
                              26.0f, palette::kWhite);
  hintText.effect = TextEffect::None;

  // Each required reference of the card is handed over here; one left out makes the check at first
  // activation fail and the view draw nothing.
  view.Card = &card.Object();
  view.Title = &title;
  view.Pitch = &pitch;
  view.Countdown = &countdown;
  view.Progress = &progress;
  view.CloseButton = close.Object().GetComponent<RectTransform>();
  view.SkipHint = &hint.Object();
  view.SkipHintText = &hintText;
  // Hidden until the service has a card. The view sits on the root and not on this object, so it
  // keeps ticking while the card is inactive and can show it again.
  card.Object().SetActive(false);
}

// Builds the strip with both icons in one slot. Its position here is just a start: the first
// ShowBanner places it where the service wants it.
void BuildBanner(Builder& b, SceneObject& root, AdCardView& view) {
  Image& strip = Picture(b.scene, root, "Banner", Anchor::Bottom, {0.0f, kBannerMargin}, kBannerSize,
                         b.Art(kArtRounded), palette::kSun);
  strip.borderScale = 0.6f;
  SceneObject& banner = strip.Object();
  RectTransform& icons = Rect(b.scene, banner, "Icon", Anchor::Left, {8.0f, 0.0f}, {48.0f, 48.0f});
  Ball(b, icons.Object(), {0.0f, 0.0f}, 42.0f);
  Image& chick = Picture(b.scene, icons.Object(), "Chick", Anchor::Centre, {0.0f, 0.0f}, {48.0f, 48.0f},
                         b.Art(kArtChick), palette::kWhite);
  TextLabel& text = Label(b.scene, banner, "Text", Anchor::Centre, {-6.0f, 0.0f}, {440.0f, 44.0f}, "", 28.0f,
                          palette::kInk);
  text.effect = TextEffect::None;
  AdTag(b, banner, Anchor::Right, {-10.0f, 0.0f});

  view.Banner = strip.Object().GetComponent<RectTransform>();
  view.BannerText = &text;
  // The name must match the one Ball gives its disc, since the helper returns nothing to refer to.
  view.BannerSoccerIcon = icons.Object().FindChild("Ball");
  view.BannerChickIcon = &chick.Object();
  // Starts hidden; ShowBanner follows the service's own flag from then on.
  banner.SetActive(false);
}

// Describes how to build the view, without building it yet. The canvas, the rect and the view go
// on the root itself, and the parts become its children.
Template MakeAdCardTemplate() {
  Template cards;
  cards.name = "AdCards";
  cards.build = [](SceneObject& root) {
    Scene& scene = root.GetScene();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    // As the game's own interface: the whole reference area stays on screen in any window.
    canvas.scaleMode = Canvas::ScaleMode::Expand;
    root.AddComponent<RectTransform>();
    Builder builder{.scene = scene, .render = RenderSystem::Of(scene.GetEngine())};
    auto& view = root.AddComponent<AdCardView>();
    BuildBanner(builder, root, view);  // under the card
    BuildCard(builder, root, view);
  };
  return cards;
}

/// Where the strip sits for a banner position: its anchor and its offset from the screen's edge.
void PlaceBanner(RectTransform& banner, BannerPosition position) {
  // One row for each banner position, in the order of the enumerators, because the position's
  // value is the index. Offsets point inward from the anchor and y grows upward: the top-left row
  // moves 6 right and 6 down. A new position needs a row at the matching place.
  struct Placement {
    Anchor anchor;
    glm::vec2 offset;
  };
  constexpr std::array<Placement, 7> kPlacements{{
      {Anchor::TopLeft, {kBannerMargin, -kBannerMargin}},
      {Anchor::Top, {0.0f, -kBannerMargin}},
      {Anchor::TopRight, {-kBannerMargin, -kBannerMargin}},
      {Anchor::Centre, {0.0f, 0.0f}},
      {Anchor::BottomLeft, {kBannerMargin, kBannerMargin}},
      {Anchor::Bottom, {0.0f, kBannerMargin}},
      {Anchor::BottomRight, {-kBannerMargin, kBannerMargin}},
  }};
  const Placement& at = kPlacements[static_cast<std::size_t>(position)];
  kit::Place(banner, at.anchor, at.offset, kBannerSize);
}

/// The text of a formatting into `buffer`, cut to its size.
std::string_view Written(const char* buffer, std::size_t capacity, std::size_t size) {
  // The formatter reports the length the whole text would have had, not what it wrote, so 70
  // characters into a buffer of 64 must give a view of 64. It adds no terminating zero either,
  // which is why the length has to travel with the pointer.
  return {buffer, std::min(size, capacity)};
}

}  // namespace

// Looked up at each enable; while there is no service the late tick does nothing.
void AdCardView::OnEnable() { service = AdService::Of(GetEngine()); }

void AdCardView::OnFirstActivation() {
  // A missing part leaves `ready` false, and that is what lets the Show methods use the references
  // without testing them one by one.
  ready = CheckRequiredReferences(
      *this, "AdCardView",
      {{"Card", Card}, {"SoccerPoster", SoccerPoster}, {"ChickPoster", ChickPoster}, {"Title", Title},
       {"Pitch", Pitch}, {"Countdown", Countdown}, {"Progress", Progress}, {"CloseButton", CloseButton},
       {"SkipHint", SkipHint}, {"SkipHintText", SkipHintText}, {"Banner", Banner}, {"BannerText", BannerText},
       {"BannerSoccerIcon", BannerSoccerIcon}, {"BannerChickIcon", BannerChickIcon}});
}

// The close is taken before the card is drawn, so a card that ends on this frame's tap is also
// hidden in this frame and not one later.
void AdCardView::OnLateTick() {
  AdService* ads = service.Get();
  if (!ready || ads == nullptr) return;
  // The other match type than the one being played.
  ShowPromotion(GetScene().Name() == kGamePlaySceneName ? Promotes::Soccer : Promotes::Chick);
  ShowBanner(*ads);
  TakeClose(*ads);
  ShowCard(*ads);
}

// Runs each frame but does its work on a change only. `promoting` starts as Nothing, which the
// late tick never passes, so the first call fills in every text and picture.
void AdCardView::ShowPromotion(Promotes what) {
  if (what == promoting) return;
  promoting = what;
  const bool soccer = what == Promotes::Soccer;
  const Promotion& promotion = soccer ? kSoccer : kChick;
  Title->SetText(promotion.title);
  Pitch->SetText(promotion.pitch);
  BannerText->SetText(promotion.banner);
  SoccerPoster->SetActive(soccer);
  ChickPoster->SetActive(!soccer);
  BannerSoccerIcon->SetActive(soccer);
  BannerChickIcon->SetActive(!soccer);
}

// Visibility is passed on each frame, while the placement is redone only for a new position.
// `bannerAt` starts at -1, which is no position, so the first call places the strip.
void AdCardView::ShowBanner(const AdService& ads) {
  SceneObject& banner = Banner->Object();
  banner.SetActive(ads.BannerShown());
  const int position = static_cast<int>(ads.GetBannerPosition());
  if (position == bannerAt) return;
  bannerAt = position;
  PlaceBanner(*Banner, ads.GetBannerPosition());
}

// A tap counts when it both begins and ends on the close button, so sliding off before letting go
// cancels it.
void AdCardView::TakeClose(AdService& ads) {
  if (ads.Card() == nullptr) {
    // Forgets a press begun on a card that has since ended, so its release can't close the next
    // one.
    closePressed = false;
    return;
  }
  Input& input = ads.CardInput();
  const RectTransform& close = *CloseButton;
  // Decided at the moment of the press: one made before the card can be closed doesn't count, even
  // if the button has appeared by the time of the release. A press elsewhere clears an earlier
  // one.
  if (input.PointerDown()) closePressed = ads.CanClose() && close.ContainsScreenPoint(input.PointerPosition());
  if (input.PointerUp() && closePressed) {
    closePressed = false;
    if (close.ContainsScreenPoint(input.PointerPosition())) ads.Close();
  }
  if (input.GetButtonDown(Input::kButtonSubmit)) ads.Close();
}

// Copies the state of the card into the parts, or hides them all when there is none.
void AdCardView::ShowCard(const AdService& ads) {
  const AdCard* card = ads.Card();
  Card->SetActive(card != nullptr);
  if (card == nullptr) {
    // No countdown gives -1, because the time left is held at zero or above. The next card
    // therefore writes its texts even if it starts on the number the last one ended with.
    shownSeconds = shownSkipSeconds = -1;
    return;
  }
  const bool rewarded = card->format == AdFormat::Rewarded;
  const float left = std::max(card->length - card->elapsed, 0.0f);
  // A card without length counts as full, which also avoids dividing by zero. Otherwise 3 of 12
  // seconds gives 0.25, held at 1 once the time is up.
  Progress->fillAmount = card->length > 0.0f ? std::min(card->elapsed / card->length, 1.0f) : 1.0f;

  char text[64];
  // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time has run out. The text
  // is formatted again once a second, not each frame.
  if (const int seconds = static_cast<int>(std::ceil(left)); seconds != shownSeconds) {
    shownSeconds = seconds;
    const auto written = rewarded ? fmt::format_to_n(text, sizeof text, "Watch to the end for your reward: {}", seconds)
                                  : fmt::format_to_n(text, sizeof text, "Back to the game in {}", seconds);
    Countdown->SetText(Written(text, sizeof text, written.size));
  }

  // The button and the hint share a corner, so exactly one of them is active at a time.
  const bool closable = ads.CanClose();
  CloseButton->Object().SetActive(closable);
  SkipHint->SetActive(!closable);
  if (!closable) {
    // Counts to the moment the card may be closed, not to its end: with closing allowed after 5
    // seconds and 3.4 played, the 1.6 left reads 2.
    const int seconds = static_cast<int>(std::ceil(std::max(card->closableAfter - card->elapsed, 0.0f)));
    if (seconds != shownSkipSeconds) {
      shownSkipSeconds = seconds;
      const auto written = fmt::format_to_n(text, sizeof text, "Skip in {}", seconds);
      SkipHintText->SetText(Written(text, sizeof text, written.size));
    }
  }
}

// Must have run before the view is first asked for, since its instance is made from the template
// stored under this path.
void RegisterAdCardTemplate(Resources& resources) {
  resources.Register(std::string(AdCardView::kTemplatePath), MakeAdCardTemplate());
}

}  // namespace tumble
