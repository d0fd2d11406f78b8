#pragma once

namespace tumble {

class SceneObject;
struct ChickProportions;

/// Gives the bones of a chick's model (BuildChickSkeleton) their meshes: a yellow body and head, an orange
/// beak pointing forward, black eyes and orange feet.
void DressChick(SceneObject& model, const ChickProportions& proportions);

}  // namespace tumble
