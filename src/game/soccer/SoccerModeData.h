#pragma once

#include "engine/Component.h"
#include "engine/InstanceSlot.h"
#include "engine/Ref.h"
#include "widgets/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tumble {

class UnlockCondition;

/// The soccer game's catalogue: the characters a player can play and the balls a match can be played
/// with, in display order, as the designer fills them in the scene; the code only reads it. Entry 0 of
/// each list is the default, and both lists need at least one entry.
class SoccerModeData : public Component {
public:
  /// A ball: its look (a template holding its mesh and colliders) and the physics its body takes at play.
  class BallData {
  public:
    /// What the designer sets, with the defaults.
    struct Definition {
      std::int32_t id = 0;
      Sprite thumbnail;
      UnlockCondition* unlockCondition = nullptr;
      float mass = 0.5f;
      float drag = 0.5f;
      float angularDrag = 0.2f;
      std::string prefabPath;
    };

    BallData() = default;
    explicit BallData(const Definition& definition);

    /// Identity in the save data (selected ball, viewed flag, watched-ad flag).
    std::int32_t ID() const { return id; }
    const Sprite& Thumbnail() const { return thumbnail; }
    /// Whether it can be chosen; nullptr while unset.
    UnlockCondition* Condition() const;
    /// Kilograms.
    float Mass() const { return mass; }
    float Drag() const { return drag; }
    float AngularDrag() const { return angularDrag; }
    /// The look template's path in the resource store.
    const std::string& PrefabPath() const { return prefabPath; }

  private:
    std::int32_t id = 0;
    Sprite thumbnail;
    Ref<UnlockCondition> unlockCondition;
    float mass = 0.5f;
    float drag = 0.5f;
    float angularDrag = 0.2f;
    std::string prefabPath;
  };

  /// A character: a full puppet character template with the rig's layout.
  class CharacterData {
  public:
    struct Definition {
      std::int32_t id = 0;
      Sprite thumbnail;
      std::string prefabPath;
      UnlockCondition* unlockCondition = nullptr;
    };

    CharacterData() = default;
    explicit CharacterData(const Definition& definition);

    std::int32_t ID() const { return id; }
    const Sprite& Thumbnail() const { return thumbnail; }
    const std::string& PrefabPath() const { return prefabPath; }
    UnlockCondition* Condition() const;

  private:
    std::int32_t id = 0;
    Sprite thumbnail;
    std::string prefabPath;
    Ref<UnlockCondition> unlockCondition;
  };

  std::vector<BallData> AvailalbleBalls;
  std::vector<CharacterData> AvailableCharacters;

  /// The catalogue of the newest scene that has one, or nullptr; never creates one.
  static SoccerModeData* Instance() { return instance.Get(); }

  /// The first character with `id`, in list order; entry 0 when none has it.
  const CharacterData& FindCharacterData(std::int32_t id) const;
  /// The first ball with `id`; entry 0 when none has it.
  const BallData& FindBallData(std::int32_t id) const;

protected:
  void OnCreation() override;

private:
  static inline InstanceSlot<SoccerModeData> instance;
};

}  // namespace tumble
