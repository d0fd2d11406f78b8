#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

#include <array>
#include <cstdint>

namespace tumble {

class LevelManagerSoccerMode;
class SceneObject;
class TextLabel;

/// The score as two numbers, the red team's and the blue team's, each written into its label when that
/// team scores (the manager's MyScoreChanged and TheirScoreChanged). Both read 0 until then.
class SoccerScoreBoard : public Component {
public:
  /// Required.
  Ref<LevelManagerSoccerMode> Manager;
  /// The red team's goals; required.
  Ref<TextLabel> MyScore;
  /// The blue team's goals; required.
  Ref<TextLabel> TheirScore;

protected:
  /// Checks the references, writes the current score and starts listening.
  void OnFirstActivation() override;

private:
  void OnMyScore(SceneObject& ball, std::int32_t score);
  void OnTheirScore(SceneObject& ball, std::int32_t score);
  /// Writes `score` into `label` through a fixed buffer, so a goal allocates nothing.
  void Write(TextLabel& label, std::int32_t score);

  Subscription<LevelManagerSoccerMode, SceneObject&, std::int32_t> mine;
  Subscription<LevelManagerSoccerMode, SceneObject&, std::int32_t> theirs;
  std::array<char, 16> digits{};
};

}  // namespace tumble
