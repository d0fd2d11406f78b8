#include "content/soccer/SoccerBallIndicator.h"

#include "content/ui/InterfaceKit.h"
#include "content/ui/UiArt.h"
#include "game/ui/POITrackerBall.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"
#include "widgets/Canvas.h"

namespace tumble {

namespace {

constexpr float kDiscSize = 68.0f;
constexpr float kBallSize = 52.0f;
// The arrowhead's base sits on the disc's rim: the picture's base is 34 texels out of 64.
constexpr float kArrowSize = 128.0f;
constexpr float kArrowReach = 58.0f;  // the arrowhead's tip and outline from the middle
constexpr glm::vec4 kDisc{0.06f, 0.07f, 0.12f, 0.75f};

}  // namespace

POITrackerBall& BuildSoccerBallIndicator(Scene& scene, Camera& camera, SceneObject& ball) {
  RenderSystem* render = RenderSystem::Of(scene.GetEngine());
  SceneObject& root = scene.CreateObject("BallIndicator");
  auto& canvas = root.AddComponent<Canvas>();
  canvas.scaleMode = Canvas::ScaleMode::Expand;
  canvas.sortingOrder = -1;  // under the pages and the goal banners
  root.AddComponent<RectTransform>();

  // As big as the arrowhead's reach, so that panels it keeps clear of keep clear of the whole marker.
  RectTransform& marker =
      kit::Rect(scene, root, "Marker", Anchor::BottomLeft, {0.0f, 0.0f}, glm::vec2(kArrowReach * 2.0f));
  marker.pivot = {0.5f, 0.5f};
  kit::Picture(scene, marker.Object(), "Disc", Anchor::Centre, {0.0f, 0.0f}, glm::vec2(kDiscSize),
               UiSprite(render, kArtCircle), kDisc);
  kit::Picture(scene, marker.Object(), "Ball", Anchor::Centre, {0.0f, 0.0f}, glm::vec2(kBallSize),
               UiSprite(render, kArtBall), palette::kWhite);
  Image& arrow = kit::Picture(scene, marker.Object(), "Arrow", Anchor::Centre, {0.0f, 0.0f}, glm::vec2(kArrowSize),
                              UiSprite(render, kArtArrow), palette::kSun);
  marker.Object().SetActive(false);

  auto& tracker = root.AddComponent<POITrackerBall>();
  tracker.MainCam = &camera;
  tracker.BallObject = &ball;
  tracker.rectTransform = &marker;
  tracker.arrow = &arrow;
  return tracker;
}

}  // namespace tumble
