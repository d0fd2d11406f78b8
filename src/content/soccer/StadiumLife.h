#pragma once

namespace tumble {

class Scene;
class SceneObject;

/// Life round the pitch that never enters it: a cart drifting round a loop of waypoints outside the walls,
/// with its tyre marks and smoke, and a file of chicks behind a hen walking its own loop. All of it under
/// the returned object, so it can be switched off as one.
SceneObject& BuildStadiumLife(Scene& scene);

}  // namespace tumble
