#pragma once

namespace tumble {

class Scene;
class SceneObject;

/// A match's camera rig: the rig object ("CamContainer", kept facing the world's forward by its
/// `AlignToTarget`), the main camera on it `distance` metres back from the rig and `pitch` degrees down,
/// gliding after the rig when it jumps (`FollowCamera`), and the framing that keeps every local player in
/// view (idle until the match gives it players). Returns the rig.
SceneObject& BuildMatchCameraRig(Scene& scene, float pitch, float distance);

}  // namespace tumble
