#pragma once

#include "content/chicks/ChickProportions.h"

#include <string_view>

namespace tumble {

class SceneObject;

/// Paths of the chick's bones below the model object, as its clips address them. Names are stable: clips
/// and the renderer's primitives depend on them. Left is -x.
namespace chick_bones {
inline constexpr std::string_view kBody = "Body";            ///< centre of the body sphere
inline constexpr std::string_view kHead = "Body/Head";       ///< centre of the head sphere
inline constexpr std::string_view kBeak = "Body/Head/Beak";  ///< middle of the beak's base; the tip is along +z
inline constexpr std::string_view kFootL = "Foot.L";         ///< middle of the left sole
inline constexpr std::string_view kFootR = "Foot.R";         ///< middle of the right sole
/// Every bone, parents before children.
inline constexpr std::string_view kAll[] = {kBody, kHead, kBeak, kFootL, kFootR};
}  // namespace chick_bones

/// Creates the chick's five bones as child objects of `model`, whose origin is the point on the floor
/// under the body (facing +z). The feet hang from the model, not the body, so they stay on the floor while
/// the body bobs. Rest rotations are identity. Returns the body.
SceneObject& BuildChickSkeleton(SceneObject& model, const ChickProportions& proportions);

}  // namespace tumble
