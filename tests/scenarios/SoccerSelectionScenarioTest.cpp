// The soccer selection pages in the real scene, headless: what a locked item shows, and a rewarded video
// that unlocks a character whose choice then holds across a scene reload and a restart of the program on
// the same data folder.

#include "app/GameSystems.h"

#include "content/Content.h"
#include "content/soccer/SoccerScene.h"
#include "content/soccer/SoccerStartPage.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/soccer/SoccerModeData.h"
#include "game/soccer/SoccerModeSaveData.h"
#include "game/soccer/UICharacterSelectionSlot.h"
#include "game/soccer/UICharacterSelectionView.h"
#include "game/soccer/UnlockCondition.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "render/MeshRenderer.h"
#include "widgets/Button.h"
#include "widgets/Image.h"
#include "widgets/TextLabel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kVideoCharacter = 4;  // the catalogue's character a rewarded video unlocks

/// The program on a data folder: an engine with the game's systems and content, in the soccer scene.
struct Program {
  explicit Program(const std::filesystem::path& dataDir)
      : engine(EngineOptions{.seed = 4}, SettingsStore::Open(dataDir / "settings.db")), systems(engine) {
    RegisterContent(engine);
    EXPECT_TRUE(engine.LoadSceneNow(std::string(kSoccerSceneName)));
    Frames(2);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
  }
  template <class T>
  T* Find() {
    return engine.GetScene().FindComponent<T>(true);
  }
  /// Taps the home page's button to the character page and returns the page's view.
  UICharacterSelectionView& OpenCharacters() {
    SceneObject& home = Find<SoccerStartPage>()->Object();
    home.FindChild("CharactersButton")->GetComponent<Button>()->Click();
    Frames(2);
    return *Find<UICharacterSelectionView>();
  }
  void Tap(const UICharacterSelectionSlot& slot) {
    slot.GetComponent<Button>()->Click();
    Frames(1);
  }
  /// The catalogue ids the check marks are on.
  std::vector<int> Checked(const UICharacterSelectionView& view) const {
    std::vector<int> ids;
    for (const auto& slot : view.characters) {
      if (slot->checkedIcon->ActiveSelf()) ids.push_back(slot->LinkedData().ID());
    }
    return ids;
  }
  int SelectedCharacter() const { return SoccerModeSaveData::Instance()->GetSelectedCharacterID(); }

  Engine engine;
  GameSystems systems;
};

class SoccerSelectionScenario : public ::testing::Test {
protected:
  void SetUp() override {
    dataDir = std::filesystem::path(::testing::TempDir()) / ("tumble-soccer-selection-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  std::filesystem::path dataDir;
};

/// The ids of the entries whose condition is met.
template <class Data>
std::vector<int> Unlocked(const std::vector<Data>& entries) {
  std::vector<int> ids;
  for (const Data& entry : entries) {
    if (entry.Condition() != nullptr && entry.Condition()->IsConditionMet()) ids.push_back(entry.ID());
  }
  return ids;
}

struct LockCase {
  const char* name;
  int slot;
  const char* status;
  bool watchAd;
};

void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

class LockedCharacter : public SoccerSelectionScenario, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockedCharacter, ShowsAsASilhouetteWithItsStatusAndLeavesTheSelectionAlone) {
  const LockCase& c = GetParam();
  Program program(dataDir);
  UICharacterSelectionView& view = program.OpenCharacters();
  ASSERT_EQ(program.Checked(view), std::vector<int>{0});
  UICharacterSelectionSlot& slot = *view.characters.at(static_cast<std::size_t>(c.slot));
  program.Tap(slot);
  EXPECT_EQ(UICharacterSelectionSlot::Highlighted(), &slot);
  EXPECT_EQ(view.statusField->Text(), c.status);
  EXPECT_EQ(view.watchAdButton->Object().ActiveSelf(), c.watchAd);
  ASSERT_NE(view.Preview(), nullptr);
  std::vector<MeshRenderer*> meshes;
  view.Preview()->GetComponentsInChildren(meshes, true);
  ASSERT_FALSE(meshes.empty());
  for (const MeshRenderer* mesh : meshes) EXPECT_EQ(mesh->Colour(), glm::vec3(0.0f)) << "a black silhouette";
  EXPECT_EQ(program.Checked(view), std::vector<int>{0}) << "the check mark stays on the selection";
  EXPECT_EQ(program.SelectedCharacter(), 0);

  // Tapping it again changes nothing: the same preview, no second handling.
  const SceneObject* preview = view.Preview();
  program.Tap(slot);
  EXPECT_EQ(view.Preview(), preview);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LockedCharacter,
                         ::testing::Values(LockCase{"a day of play", 2, "PLAY DAYS: 1", false},
                                           LockCase{"three wins", 3, "WIN 3 GAMES", false},
                                           LockCase{"a video", kVideoCharacter, "", true},
                                           LockCase{"a later version", 5, "MORE COMING IN NEXT UPDATE!", false}));

TEST_F(SoccerSelectionScenario, AVideoUnlocksACharacterWhoseChoiceHoldsAcrossAReloadAndARestart) {
  {
    Program program(dataDir);
    const SoccerModeData& catalogue = *SoccerModeData::Instance();
    EXPECT_EQ(Unlocked(catalogue.AvailableCharacters), (std::vector<int>{0, 1})) << "first run: the free ones";
    EXPECT_EQ(Unlocked(catalogue.AvailalbleBalls), std::vector<int>{10});

    UICharacterSelectionView& view = program.OpenCharacters();
    UICharacterSelectionSlot& slot = *view.characters.at(kVideoCharacter);
    EXPECT_EQ(slot.characterIcon->fillAmount, 0.0f);
    program.Tap(slot);
    Button& watchAd = *view.watchAdButton;
    ASSERT_TRUE(watchAd.Object().ActiveSelf());
    EXPECT_FALSE(watchAd.interactable) << "no video is ready yet";
    for (int i = 0; i < 120 && !watchAd.interactable; ++i) program.Frames(1);
    ASSERT_TRUE(watchAd.interactable) << "a video became ready";

    watchAd.Click();
    program.Frames(5);  // the video plays to its end and the service says so on a later frame
    EXPECT_EQ(program.engine.Settings().GetInt("4AdWatched", 0), 1);
    EXPECT_EQ(slot.characterIcon->fillAmount, 1.0f);
    EXPECT_EQ(program.SelectedCharacter(), kVideoCharacter);
    EXPECT_EQ(program.Checked(view), std::vector<int>{kVideoCharacter});
    EXPECT_EQ(view.statusField->Text(), "");
    EXPECT_FALSE(watchAd.Object().ActiveSelf());
    const CharacterThirdPerson* player = program.Find<LevelManagerSoccerMode>()->CharacterSelected();
    ASSERT_NE(player, nullptr);
    const std::string unlockedRig = player->Object().Parent()->Name();

    // A new match: the scene again, in the same program.
    ASSERT_TRUE(program.engine.LoadSceneNow(std::string(kSoccerSceneName)));
    program.Frames(2);
    EXPECT_EQ(program.SelectedCharacter(), kVideoCharacter);
    EXPECT_EQ(program.Find<LevelManagerSoccerMode>()->CharacterSelected()->Object().Parent()->Name(), unlockedRig);
    EXPECT_EQ(program.Checked(program.OpenCharacters()), std::vector<int>{kVideoCharacter});
  }
  // The program started again on the same data folder.
  Program program(dataDir);
  EXPECT_EQ(program.SelectedCharacter(), kVideoCharacter);
  EXPECT_TRUE(SoccerModeData::Instance()->AvailableCharacters.at(kVideoCharacter).Condition()->IsConditionMet());
  EXPECT_EQ(program.Checked(program.OpenCharacters()), std::vector<int>{kVideoCharacter});
}

}  // namespace
}  // namespace tumble::test
