#pragma once

namespace tumble {

class Camera;
class POITrackerBall;
class Scene;
class SceneObject;

/// The ball's edge marker: a football on a dark disc with an arrowhead round it that points at the ball,
/// shown at the screen's edge while the ball is off screen (POITrackerBall), on a canvas of its own under
/// the interface's pages. The scene adds the ad banner's strip to the tracker's KeepClear.
POITrackerBall& BuildSoccerBallIndicator(Scene& scene, Camera& camera, SceneObject& ball);

}  // namespace tumble
