#include "content/soccer/SoccerInterface.h"

#include "content/chickmatch/GamePlayScene.h"
#include "content/soccer/SoccerBannerText.h"
#include "content/soccer/SoccerColours.h"
#include "content/soccer/SoccerPageButton.h"
#include "content/soccer/SoccerPreviewStage.h"
#include "content/soccer/SoccerRestartButton.h"
#include "content/soccer/SoccerStartPage.h"
#include "content/ui/InterfaceKit.h"
#include "content/ui/JoinRow.h"
#include "content/ui/MatchHud.h"
#include "content/ui/SceneSwitchButton.h"
#include "content/ui/UiArt.h"
#include "game/characters/VirtualJoystickController.h"
#include "game/characters/VirtualJoystickDisplay.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/soccer/SoccerModeData.h"
#include "game/soccer/UIBallSelectionSlot.h"
#include "game/soccer/UIBallSelectionView.h"
#include "game/soccer/UICharacterSelectionSlot.h"
#include "game/soccer/UICharacterSelectionView.h"
#include "game/soccer/UIHomeView.h"
#include "game/ui/CountDownDisplay.h"
#include "game/ui/CountDownDisplayWithImages.h"
#include "game/ui/SoccerVFXView.h"
#include "game/ui/SummaryView.h"
#include "game/ui/UIManagerSoccerMode.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "render/MeshRenderer.h"
#include "render/RenderSystem.h"
#include "widgets/Button.h"
#include "widgets/Canvas.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tumble {

namespace {

using kit::Label;
using kit::Picture;
using kit::Rect;

/// What the pages are built from.
struct Builder {
  Scene& scene;
  SceneObject& canvas;
  RenderSystem* render = nullptr;  // the art's owner; none headless in tests: plain rectangles then

  Sprite Art(std::string_view name) const { return UiSprite(render, name); }
  /// A selection slot's backgrounds: a dark card, and the sun's colour for the highlighted one.
  Sprite Idle() const { return UiTintedSprite(render, kArtRounded, {0.20f, 0.22f, 0.30f, 0.95f}); }
  Sprite Highlight() const { return UiTintedSprite(render, kArtRounded, palette::kSun); }
};

// The clock's pill at the top; the teams' scores either side of it.
constexpr glm::vec2 kClockSize{150.0f, 68.0f};
constexpr float kScoreOffset = 150.0f;
constexpr glm::vec2 kScoreSize{120.0f, 68.0f};
// A selection page's panel on the left and its slots.
constexpr glm::vec2 kPanelSize{600.0f, 620.0f};
constexpr float kSlotSize = 160.0f;
constexpr float kSlotGap = 20.0f;
// The preview's stage in the camera's space (metres; the camera looks along +z): right of the panel, low
// enough for a standing figure to fit, turned a little toward the middle of the screen, seen 20 degrees
// from above.
constexpr glm::vec3 kPreviewAt{1.35f, -0.85f, 4.2f};
constexpr float kPreviewYaw = 200.0f;
constexpr float kPreviewTilt = 20.0f;
constexpr glm::vec3 kPlinthColour{0.95f, 0.80f, 0.35f};
// Balls are shown at their own size, floating this high (metres) over the plinth.
constexpr float kBallPreviewScale = 1.0f;
constexpr float kBallPreviewFloat = 0.6f;

// The home page: the title, PLAY pulsing, the way to the character and ball pages with the new-item badge,
// and the row where local players join.
struct HomePage {
  SceneObject& root;
  SoccerStartPage& start;
  Button& characters;
  Button& balls;
};

HomePage BuildHomePage(Builder& b, LevelManagerSoccerMode& manager) {
  RectTransform& page = Rect(b.scene, b.canvas, "StartPage", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  SceneObject& root = page.Object();
  Picture(b.scene, root, "Backdrop", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {}, {0.0f, 0.0f, 0.0f, 0.35f});
  Label(b.scene, root, "Title", Anchor::Top, {0.0f, -50.0f}, {900.0f, 130.0f}, "TUMBLE", 120.0f, palette::kSun);
  Label(b.scene, root, "Mode", Anchor::Top, {0.0f, -165.0f}, {900.0f, 70.0f}, "SOCCER", 62.0f, palette::kWhite);
  Label(b.scene, root, "Tagline", Anchor::Top, {0.0f, -232.0f}, {1100.0f, 46.0f},
        "Push the ball into the <color=#5A9EFF>blue</color> goal, keep it out of yours!", 32.0f, palette::kWhite);

  Button& play = kit::PillButton(b.scene, root, "PlayButton", Anchor::Centre, {0.0f, 20.0f}, {340.0f, 110.0f}, "PLAY",
                                 60.0f, b.Art(kArtPill));
  Button& characters = kit::PillButton(b.scene, root, "CharactersButton", Anchor::Centre, {-170.0f, -100.0f},
                                       {300.0f, 76.0f}, "CHARACTERS", 36.0f, b.Art(kArtPill));
  Button& balls = kit::PillButton(b.scene, root, "BallsButton", Anchor::Centre, {170.0f, -100.0f}, {300.0f, 76.0f},
                                  "BALLS", 36.0f, b.Art(kArtPill));
  // On the characters' button, where most new things are; it counts the balls too.
  Image& badge = Picture(b.scene, characters.Object(), "NewBadge", Anchor::TopRight, {26.0f, 22.0f}, {104.0f, 48.0f},
                         b.Art(kArtPill), kRedTeamInterface);
  badge.borderScale = 48.0f / 64.0f;
  Label(b.scene, badge.Object(), "New", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, "NEW!", 28.0f, palette::kWhite);

  // A pad's south button (Submit) joins players on this page: it presses none of its buttons.
  characters.clickOnSubmit = false;
  balls.clickOnSubmit = false;
  // Below the page buttons. The local players sit red, blue, red, blue (AssignTeamSeats), so each place
  // shows its side's colour.
  BuildJoinRow(b.scene, root, b.render, {0.0f, -175.0f}, 60.0f,
               {kRedTeamColour, kBlueTeamColour, kRedTeamColour, kBlueTeamColour}, play);

  // The hints stand clear of the banner strip along the bottom edge.
  Label(b.scene, root, "Hint", Anchor::Bottom, {0.0f, 110.0f}, {1100.0f, 40.0f},
        "Drag anywhere to run, let go to dash into the ball", 28.0f, {1.0f, 1.0f, 1.0f, 0.85f});
  Label(b.scene, root, "Keys", Anchor::Bottom, {0.0f, 72.0f}, {1100.0f, 36.0f},
        "Keys: W A S D or arrows to run, Space to dash   Pad: left stick to run, B to dash", 24.0f,
        {1.0f, 1.0f, 1.0f, 0.7f});

  BuildSceneSwitchButton(b.scene, root, "CHICK MATCH", kGamePlaySceneName, b.Art(kArtPill));

  auto& start = root.AddComponent<SoccerStartPage>();
  start.Manager = &manager;
  start.PlayButton = &play;
  auto& home = root.AddComponent<UIHomeView>();
  home.newIndicator = &badge.Object();
  home.startButton = &play.Object();
  return {root, start, characters, balls};
}

// Where a page's 3D preview stands: in front of the camera, right of the page's panel, upright whatever the
// camera's pitch, on a plinth of its own.
SceneObject& BuildPreviewStage(Scene& scene, SceneObject& camera, std::string name, float scale) {
  SceneObject& stage = scene.CreateObject(std::move(name), &camera);
  // Tipped back a little from the camera's own up, so the plinth's top shows without looking down on the
  // figure's head as the match camera does.
  stage.SetLocalPose(kPreviewAt, Euler(-kPreviewTilt, 0.0f, 0.0f) * Euler(0.0f, kPreviewYaw, 0.0f));
  auto& plinth = stage.AddComponent<MeshRenderer>(Shape::Cylinder(0.42f, 0.06f), kPlinthColour);
  plinth.SetCastShadows(false);
  plinth.SetLocalPosition({0.0f, -0.03f, 0.0f});
  SceneObject& container = scene.CreateObject("PreviewContainer", &stage);
  container.SetLocalScale(glm::vec3(scale));
  stage.SetActive(false);
  return container;
}

/// The parts a selection page is built with.
struct SelectionPage {
  SceneObject& root;
  Button& back;
  TextLabel& status;
  Button& watchAd;
  std::vector<SceneObject*> slots;  // the slot objects, in catalogue order
};

// A selection page: its panel on the left (title, the slots in a grid, the status and the watch-ad button,
// BACK), the right side left clear for the preview.
SelectionPage BuildSelectionPage(Builder& b, std::string name, std::string_view title, int slotCount, int columns) {
  RectTransform& page = Rect(b.scene, b.canvas, std::move(name), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  SceneObject& root = page.Object();
  // Raised clear of the banner strip along the bottom edge.
  Image& panel = Picture(b.scene, root, "Panel", Anchor::Left, {30.0f, 40.0f}, {kPanelSize.x, kPanelSize.y},
                         b.Art(kArtRounded), {0.06f, 0.07f, 0.12f, 0.82f});
  panel.borderScale = 1.0f;
  Label(b.scene, panel.Object(), "Title", Anchor::Top, {0.0f, -16.0f}, {kPanelSize.x, 70.0f}, title, 56.0f,
        palette::kSun);
  RectTransform& grid = Rect(b.scene, panel.Object(), "Slots", Anchor::Top, {0.0f, -96.0f}, {kPanelSize.x, 340.0f});
  std::vector<SceneObject*> slots;
  for (int i = 0; i < slotCount; ++i) {
    const int row = i / columns;
    const int column = i % columns;
    const int inRow = std::min(columns, slotCount - row * columns);
    const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * (kSlotSize + kSlotGap);
    const float y = -static_cast<float>(row) * (kSlotSize + kSlotGap);
    RectTransform& slot = Rect(b.scene, grid.Object(), "Slot" + std::to_string(i), Anchor::Top, {x, y},
                               {kSlotSize, kSlotSize});
    slots.push_back(&slot.Object());
  }
  TextLabel& status = Label(b.scene, panel.Object(), "Status", Anchor::Bottom, {0.0f, 112.0f}, {kPanelSize.x - 40.0f, 64.0f},
                            "", 30.0f, palette::kWhite);
  Button& watchAd = kit::PillButton(b.scene, panel.Object(), "WatchAd", Anchor::Bottom, {0.0f, 112.0f},
                                    {420.0f, 68.0f}, "WATCH AD TO UNLOCK", 30.0f, b.Art(kArtPill));
  Button& back = kit::PillButton(b.scene, panel.Object(), "Back", Anchor::Bottom, {0.0f, 24.0f}, {260.0f, 72.0f},
                                 "BACK", 36.0f, b.Art(kArtPill));
  return {root, back, status, watchAd, std::move(slots)};
}

/// The pieces of one slot, as both slot kinds take them.
struct SlotParts {
  Button& button;
  Image& background;
  Image& outline;
  Image& icon;
  SceneObject& check;
};

SlotParts BuildSlotParts(Builder& b, SceneObject& slot) {
  auto& background = slot.AddComponent<Image>();
  background.sprite = b.Idle();
  background.borderScale = 1.0f;
  auto& button = slot.AddComponent<Button>();
  button.targetGraphic = &background;
  // The thumbnail twice: the whole of it darkened underneath, the part earned in full colour on top.
  Image& outline = Picture(b.scene, slot, "Outline", Anchor::Stretch, {0.0f, 0.0f}, {-16.0f, -16.0f}, {},
                           {0.0f, 0.0f, 0.0f, 0.55f});
  outline.preserveAspect = true;
  Image& icon = Picture(b.scene, slot, "Icon", Anchor::Stretch, {0.0f, 0.0f}, {-16.0f, -16.0f}, {}, palette::kWhite);
  icon.preserveAspect = true;
  icon.fillMethod = Image::FillMethod::Vertical;
  Image& check = Picture(b.scene, slot, "Check", Anchor::TopRight, {14.0f, 14.0f}, {54.0f, 54.0f}, b.Art(kArtCheck),
                         palette::kWhite);
  check.Object().SetActive(false);
  return {button, background, outline, icon, check.Object()};
}

template <class Slot>
void SetUpSlot(Builder& b, Slot& slot, const SlotParts& parts) {
  slot.bgIcon = &parts.background;
  slot.checkedIcon = &parts.check;
  slot.bgIdle = b.Idle();
  slot.bgSelected = b.Highlight();
  slot.BindButton(parts.button);
}

void Connect(Button& control, SceneObject& from, SceneObject& to) {
  auto& turn = control.Object().AddComponent<SoccerPageButton>();
  turn.Control = &control;
  turn.From = &from;
  turn.To = &to;
}

UICharacterSelectionView& BuildCharacterPage(Builder& b, SceneObject& camera, int count) {
  SelectionPage page = BuildSelectionPage(b, "CharacterPage", "CHARACTERS", count, 3);
  auto& view = page.root.AddComponent<UICharacterSelectionView>();
  for (SceneObject* object : page.slots) {
    const SlotParts parts = BuildSlotParts(b, *object);
    auto& slot = object->AddComponent<UICharacterSelectionSlot>();
    SetUpSlot(b, slot, parts);
    slot.characterOutlineIcon = &parts.outline;
    slot.characterIcon = &parts.icon;
    view.characters.emplace_back(&slot);
  }
  view.statusField = &page.status;
  view.watchAdButton = &page.watchAd;
  SceneObject& container = BuildPreviewStage(b.scene, camera, "CharacterStage", 1.0f);
  view.previewContainer = &container;
  page.root.AddComponent<SoccerPreviewStage>().Stage = container.Parent();
  page.root.SetActive(false);
  return view;
}

UIBallSelectionView& BuildBallPage(Builder& b, SceneObject& camera, int count) {
  SelectionPage page = BuildSelectionPage(b, "BallPage", "BALLS", count, 2);
  auto& view = page.root.AddComponent<UIBallSelectionView>();
  for (SceneObject* object : page.slots) {
    const SlotParts parts = BuildSlotParts(b, *object);
    auto& slot = object->AddComponent<UIBallSelectionSlot>();
    SetUpSlot(b, slot, parts);
    slot.ballOutlineIcon = &parts.outline;
    slot.ballIcon = &parts.icon;
    view.balls.emplace_back(&slot);
  }
  view.statusField = &page.status;
  view.watchAdButton = &page.watchAd;
  SceneObject& container = BuildPreviewStage(b.scene, camera, "BallStage", kBallPreviewScale);
  // The ball turns kPreviewHeight up in its container: bring that down onto the plinth.
  container.SetLocalPosition({0.0f, kBallPreviewFloat - UIBallSelectionView::kPreviewHeight * kBallPreviewScale, 0.0f});
  view.previewContainer = &container;
  page.root.AddComponent<SoccerPreviewStage>().Stage = container.Parent();
  page.root.SetActive(false);
  return view;
}

// The goal feedback over play: the banners and the scorer's name, both teams' goals either side of the
// clock, and the joystick picture. The two scores are children 3 and 4, the read-outs a demonstration run
// hides.
SoccerVFXView& BuildGoalFeedback(Builder& b, VirtualJoystickDisplay*& joystickDisplay) {
  RectTransform& area = Rect(b.scene, b.canvas, "GoalFeedback", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  SceneObject& root = area.Object();

  // The view sets the banner's colour to white as it blinks it, so the sun's colour is in its picture.
  Image& positive = Picture(b.scene, root, "Positive", Anchor::Top, {0.0f, -120.0f}, {460.0f, 130.0f},
                            UiTintedSprite(b.render, kArtPill, palette::kSun), palette::kWhite);
  positive.borderScale = 130.0f / 64.0f;
  TextLabel& goal = Label(b.scene, positive.Object(), "Word", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, "GOAL!",
                          96.0f, palette::kInk);
  goal.effect = TextEffect::None;
  auto& follow = positive.Object().AddComponent<SoccerBannerText>();
  follow.Banner = &positive;
  follow.Text = &goal;

  Image& negative = Picture(b.scene, root, "Negative", Anchor::Top, {0.0f, -120.0f}, {560.0f, 130.0f}, b.Art(kArtPill),
                            kBlueTeamInterface);
  negative.borderScale = 130.0f / 64.0f;
  Label(b.scene, negative.Object(), "Word", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, "THEY SCORE!", 80.0f,
        palette::kWhite);

  TextLabel& name = Label(b.scene, root, "Scorer", Anchor::Top, {0.0f, -262.0f}, {700.0f, 64.0f}, "", 52.0f,
                          palette::kWhite);

  TextLabel* numbers[2] = {};
  const struct {
    const char* name;
    float x;
    glm::vec4 colour;
  } sides[] = {{"Mine", -kScoreOffset, kRedTeamInterface}, {"Theirs", kScoreOffset, kBlueTeamInterface}};
  for (int i = 0; i < 2; ++i) {
    Image& pill = Picture(b.scene, root, sides[i].name, Anchor::Top, {sides[i].x, -14.0f}, kScoreSize, b.Art(kArtPill),
                          sides[i].colour);
    pill.borderScale = kScoreSize.y / 64.0f;
    numbers[i] = &Label(b.scene, pill.Object(), "Goals", Anchor::Stretch, {0.0f, 0.0f}, {-24.0f, 0.0f}, "0", 54.0f,
                        palette::kWhite);
  }

  joystickDisplay = &BuildJoystickDisplay(b.scene, root, b.render);

  auto& view = root.AddComponent<SoccerVFXView>();
  view.Positive = &positive;
  view.Negative = &negative;
  view.NameField = &name;
  view.MyScore = numbers[0];
  view.TheirScore = numbers[1];
  return view;
}

// The summary at the end, with the restart: the outcome and score in a card at the top and the button low
// down, so the player's character celebrating (or not) in the middle, the camera circling it, stays in view.
SummaryView& BuildSummary(Builder& b, LevelManagerSoccerMode& manager) {
  RectTransform& page = Rect(b.scene, b.canvas, "Summary", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  SceneObject& root = page.Object();
  Picture(b.scene, root, "Backdrop", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {}, {0.0f, 0.0f, 0.0f, 0.2f});
  Image& panel = Picture(b.scene, root, "Panel", Anchor::Top, {0.0f, -60.0f}, {560.0f, 250.0f}, b.Art(kArtRounded),
                         {0.06f, 0.07f, 0.12f, 0.85f});
  TextLabel& outcome = Label(b.scene, panel.Object(), "Outcome", Anchor::Stretch, {0.0f, 0.0f}, {-40.0f, -30.0f}, "",
                             64.0f, palette::kSun);
  outcome.effectSize = 4.0f;
  // Clear of the banner strip along the bottom edge.
  Button& again = kit::PillButton(b.scene, root, "Again", Anchor::Bottom, {0.0f, 150.0f}, {320.0f, 90.0f}, "PLAY AGAIN",
                                  42.0f, b.Art(kArtPill));
  auto& restart = again.Object().AddComponent<SoccerRestartButton>();
  restart.Manager = &manager;
  restart.Control = &again;
  auto& summary = root.AddComponent<SummaryView>();
  summary.OutcomeField = &outcome;
  return summary;
}

}  // namespace

SoccerInterfaceParts BuildSoccerInterface(Scene& scene, LevelManagerSoccerMode& manager,
                                          VirtualJoystickController& joystick, SceneObject& camera,
                                          const SoccerModeData& catalogue) {
  SceneObject& canvasObject = scene.CreateObject("Interface");
  canvasObject.AddComponent<Canvas>().scaleMode = Canvas::ScaleMode::Expand;
  canvasObject.AddComponent<RectTransform>();
  Builder builder{.scene = scene, .canvas = canvasObject, .render = RenderSystem::Of(scene.GetEngine())};
  const auto characterCount = static_cast<int>(catalogue.AvailableCharacters.size());
  const auto ballCount = static_cast<int>(catalogue.AvailalbleBalls.size());

  CountDownDisplay& clock = BuildMatchClock(builder.scene, builder.canvas, builder.render, kClockSize, "60");
  VirtualJoystickDisplay* display = nullptr;
  SoccerVFXView& feedback = BuildGoalFeedback(builder, display);
  display->AttachController(&joystick);
  CountDownDisplayWithImages& countdown = BuildStartCountdown(builder.scene, builder.canvas, builder.render);
  SummaryView& summary = BuildSummary(builder, manager);
  HomePage home = BuildHomePage(builder, manager);
  UICharacterSelectionView& characters = BuildCharacterPage(builder, camera, characterCount);
  UIBallSelectionView& balls = BuildBallPage(builder, camera, ballCount);
  Connect(home.characters, home.root, characters.Object());
  Connect(home.balls, home.root, balls.Object());
  for (SceneObject* page : {&characters.Object(), &balls.Object()}) {
    Button& back = *page->FindChild("Panel/Back")->GetComponent<Button>();
    Connect(back, *page, home.root);
  }

  auto& ui = scene.CreateObject("UIManagerSoccerMode").AddComponent<UIManagerSoccerMode>();
  ui.levelManager = &manager;
  ui.InitialCountDownDisplay = &countdown;
  ui.GameCountDownDisplay = &clock;
  ui.VFXView = &feedback;
  ui.Summary = &summary;
  ui.HomeView = home.root.GetComponent<UIHomeView>();
  return {home.start, ui};
}

}  // namespace tumble
