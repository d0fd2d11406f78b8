/*
 * Assembles the camera objects of a match as a parent rig with the camera as its child, so moving
 * the rig carries the view along.
 */
#include "content/cameras/MatchCameraRig.h"

#include "game/characters/FollowCamera.h"
#include "game/characters/UserControlThirdPerson.h"
#include "game/movers/AlignToTarget.h"
#include "game/movers/SpreadFraming.h"

#include "engine/Math.h"
#include "engine/Scene.h"
#include "render/Camera.h"

#include <cmath>
#include <string>

namespace tumble {

SceneObject& BuildMatchCameraRig(Scene& scene, float pitch, float distance) {
  SceneObject& rig = scene.CreateObject("CamContainer");
  rig.AddComponent<AlignToTarget>().TargetTransform = &rig;
  SceneObject& camera = scene.CreateObject("Main Camera", &rig);
  camera.SetTag(std::string(UserControlThirdPerson::kMainCameraTag));
  const float down = glm::radians(pitch);
  // Height and setback come from one angle, so the camera looks straight at the rig's origin:
  // pitch 30 and distance 10 put it 5 up and 8.66 back.
  camera.SetLocalPose({0.0f, distance * std::sin(down), -distance * std::cos(down)}, Euler(pitch, 0.0f, 0.0f));
  camera.AddComponent<Camera>();
  // The rig jumps (a respawn, a new bull, a kick-off); the camera glides after it.
  camera.AddComponent<FollowCamera>();
  auto& framing = rig.AddComponent<SpreadFraming>();
  framing.ViewCamera = &camera;
  // Framing starts from the same distance as the pose above.
  framing.Limits.baseDistance = distance;
  return rig;
}

}  // namespace tumble
