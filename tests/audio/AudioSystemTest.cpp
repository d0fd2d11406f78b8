/*
 * Runs AudioSystem on an engine and judges it by the plays its recorder lists: their volume, pan,
 * pitch, time and bus. Game time moves only when a test calls RunFrame, so plays made between two
 * frames overlap, and a play rings out only after enough frames. The settings tests go through the
 * engine's store, and the last two tests count allocations around the calls.
 */
#include "audio/AudioSystem.h"

#include "AllocationCounter.h"

#include "engine/Engine.h"
#include "engine/Key.h"
#include "engine/Scene.h"
#include "engine/ScriptedInput.h"
#include "engine/SettingsStore.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// An engine with its audio, recording, and a listener at the origin facing +z (its right is +x).
struct AudioFixture {
  // The fixed seed lets a second engine made with the same one serve as a reference for the random
  // values. The store is handed over to the engine.
  explicit AudioFixture(std::unique_ptr<SettingsStore> store = nullptr) : engine(EngineOptions{.seed = 7}, std::move(store)) {
    listener = &engine.GetScene().CreateObject("Listener");
    audio.SetListenerSource([this]() -> const SceneObject* { return listener; });
    engine.RunFrame(kFrame);  // the listener's pose is taken at the end of a frame
  }
  const std::vector<PlayRecord>& Records() const { return audio.Recorder()->Records(); }

  // The engine is declared before the audio system, which is built on it, and so is destroyed
  // after it.
  Engine engine;
  AudioSystem audio{engine};
  SceneObject* listener = nullptr;
};

struct PlaceCase {
  const char* name;
  glm::vec3 position;
  float volume;  // the analytic volume: 1 within kFullVolumeDistance, then distance falls off as 1/d
  float pan;     // kMaxPan times the cosine to the listener's right, along the ground
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class PositionedPlay : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PositionedPlay, IsPannedAndAttenuatedFromTheListener) {
  AudioFixture fixture;
  const PlaceCase& c = GetParam();
  fixture.audio.PlayAt(SoundId::GoalHorn, c.position);  // no pitch spread, one at a time
  ASSERT_EQ(fixture.Records().size(), 1u);
  EXPECT_NEAR(fixture.Records()[0].volume, c.volume, 1e-5f);
  EXPECT_NEAR(fixture.Records()[0].pan, c.pan, 1e-5f);
}

constexpr float kD = AudioSystem::kFullVolumeDistance;
// Pan depends on direction alone and volume on distance alone. FarRight is 4 * kD away, so its
// volume is kD / (4 * kD) = 0.25 while its pan stays full. AheadRight, at (3, 0, 3), has the
// cosine 3 / sqrt(18) = 0.7071. AtTheListener and RightBelow have no direction along the ground,
// and their pan must be 0. The test names are made from the case names, so these must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Places, PositionedPlay,
    ::testing::Values(PlaceCase{"AtTheListener", {0.0f, 0.0f, 0.0f}, 1.0f, 0.0f},
                      PlaceCase{"RightBelow", {0.0f, -5.0f, 0.0f}, 1.0f, 0.0f},
                      PlaceCase{"Ahead", {0.0f, 0.0f, 5.0f}, 1.0f, 0.0f},
                      PlaceCase{"OnTheRight", {5.0f, 0.0f, 0.0f}, 1.0f, AudioSystem::kMaxPan},
                      PlaceCase{"OnTheLeft", {-5.0f, 0.0f, 0.0f}, 1.0f, -AudioSystem::kMaxPan},
                      PlaceCase{"AheadRight", {3.0f, 0.0f, 3.0f}, 1.0f, AudioSystem::kMaxPan * 0.70710678f},
                      PlaceCase{"TwiceTheDistance", {0.0f, 0.0f, 2.0f * kD}, 0.5f, 0.0f},
                      PlaceCase{"FarRight", {4.0f * kD, 0.0f, 0.0f}, 0.25f, AudioSystem::kMaxPan}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST(AudioSystem, PansByWhereTheListenerFaces) {
  AudioFixture fixture;
  // Turned to face -z, the listener has +x on its left.
  fixture.listener->SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
  // The new rotation counts for a play only once a frame has ended and the pose has been taken
  // again.
  fixture.engine.RunFrame(kFrame);
  fixture.audio.PlayAt(SoundId::GoalHorn, {5.0f, 0.0f, 0.0f});
  ASSERT_EQ(fixture.Records().size(), 1u);
  EXPECT_NEAR(fixture.Records()[0].pan, -AudioSystem::kMaxPan, 1e-5f);
}

TEST(AudioSystem, DropsAPositionedPlayTooFarToHear) {
  AudioFixture fixture;
  // Volume falls to kAudibleVolume at the distance kD / kAudibleVolume; a tenth farther puts it
  // just below.
  const float inaudible = kD / AudioSystem::kAudibleVolume * 1.1f;
  fixture.audio.PlayAt(SoundId::GoalHorn, {inaudible, 0.0f, 0.0f});
  EXPECT_TRUE(fixture.Records().empty());
}

TEST(AudioSystem, LimitsThePlaysOfOneSoundHeardAtOnce) {
  AudioFixture fixture;
  const SoundTraits& traits = fixture.audio.Library().Traits(SoundId::BodyImpact);
  // No frame runs between these plays, so none has ended when the last three ask for a place, and
  // those three are not recorded.
  for (int i = 0; i < traits.maxAtOnce + 3; ++i) fixture.audio.Play(SoundId::BodyImpact);
  fixture.audio.Play(SoundId::ChickPeep);  // another sound has its own places
  ASSERT_EQ(fixture.Records().size(), static_cast<std::size_t>(traits.maxAtOnce) + 1);
  // Once the plays have rung out (the lowest pitch lasts longest), there are places again.
  const float longest = fixture.audio.Library().Buffer(SoundId::BodyImpact).Duration() / (1.0f - traits.pitchSpread);
  // The extra frame covers the rounding of the summed steps. Records stay after their plays have
  // ended, so the count below is a running total.
  for (float t = 0.0f; t < longest + kFrame; t += kFrame) fixture.engine.RunFrame(kFrame);
  fixture.audio.Play(SoundId::BodyImpact);
  EXPECT_EQ(fixture.Records().size(), static_cast<std::size_t>(traits.maxAtOnce) + 2);
}

TEST(AudioSystem, SpreadsPitchWithinTheSoundsRangeWithoutTouchingTheGamesRandomSource) {
  AudioFixture fixture;
  // Same seed and same first frame as the fixture's engine, but no audio. If a play drew from the
  // engine's random source, the two sequences compared at the end would be out of step.
  Engine untouched(EngineOptions{.seed = 7});
  untouched.RunFrame(kFrame);
  const SoundTraits& traits = fixture.audio.Library().Traits(SoundId::Dash);
  std::set<float> pitches;
  for (int i = 0; i < 40; ++i) {
    fixture.audio.Play(SoundId::Dash, 1.0f, 1.5f);
    pitches.insert(fixture.Records().back().pitch);
    // A play refused for want of a place would add no record, and back() would give the previous
    // pitch again.
    for (int f = 0; f < 30; ++f) fixture.engine.RunFrame(kFrame);  // the last play has rung out
  }
  // Forty draws may coincide now and then, so not all of them need to differ.
  EXPECT_GT(pitches.size(), 30u);
  for (const float pitch : pitches) {
    EXPECT_GE(pitch, 1.5f * (1.0f - traits.pitchSpread) - 1e-5f);
    EXPECT_LE(pitch, 1.5f * (1.0f + traits.pitchSpread) + 1e-5f);
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(fixture.engine.GetRandom().Value(), untouched.GetRandom().Value());
}

TEST(AudioSystem, RecordsTheGameTimeOfEachPlay) {
  AudioFixture fixture;
  // Some game time has to pass first, or a time stamp left at zero could go unnoticed.
  for (int f = 0; f < 30; ++f) fixture.engine.RunFrame(kFrame);
  fixture.audio.Play(SoundId::CountdownBeep);
  ASSERT_EQ(fixture.Records().size(), 1u);
  EXPECT_DOUBLE_EQ(fixture.Records()[0].time, fixture.engine.GetTime().GameTime());
  EXPECT_EQ(fixture.Records()[0].bus, Bus::Interface);
}

TEST(AudioSystem, MutedForTheRunPlaysNoEffectsAndLeavesTheStoredSettingAlone) {
  AudioFixture fixture;
  // The second argument says whether the choice is stored; with false the key must stay absent.
  fixture.audio.SetMuted(true, false);
  fixture.audio.Play(SoundId::InterfaceTap);
  fixture.audio.PlayAt(SoundId::BodyImpact, {1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(fixture.Records().empty());
  EXPECT_EQ(fixture.audio.Recorder()->BusGains(), (std::array<float, kBusCount>{0.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(fixture.engine.Settings().HasKey(AudioSystem::kMutedKey));
  fixture.audio.SetMuted(false, false);
  fixture.audio.Play(SoundId::InterfaceTap);
  // One record shows that the plays made while muted were dropped, not held back until the sound
  // returned.
  EXPECT_EQ(fixture.Records().size(), 1u);
}

TEST(AudioSystem, VolumesAndTheMuteKeptInTheStoreComeBackNextRun) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "audio_settings";
  // Settings left behind by an interrupted run would otherwise be read here.
  std::filesystem::remove_all(folder);
  {
    // The inner scope closes the first engine and its store before the second opens the same file.
    AudioFixture first(SettingsStore::Open(folder / "settings.db"));
    first.audio.SetEffectsVolume(0.25f);
    first.audio.SetMusicVolume(2.0f);  // clamped
    first.audio.SetMuted(true, true);
  }
  AudioFixture second(SettingsStore::Open(folder / "settings.db"));
  EXPECT_FLOAT_EQ(second.audio.EffectsVolume(), 0.25f);
  EXPECT_FLOAT_EQ(second.audio.MusicVolume(), 1.0f);
  EXPECT_TRUE(second.audio.Muted());
  // The mute holds the gains at zero, so it is lifted, without storing that, to see the restored
  // volumes. The effects volume sets the first two buses and the music volume the third.
  second.audio.SetMuted(false, false);
  EXPECT_EQ(second.audio.Recorder()->BusGains(), (std::array<float, kBusCount>{0.25f, 0.25f, 1.0f}));
  std::filesystem::remove_all(folder);
}

TEST(AudioSystem, TheMKeyTogglesTheMuteAndKeepsIt) {
  AudioFixture fixture;
  ScriptedInput keys;
  keys.HoldKey(0.1, Key::M, 0.1).HoldKey(0.5, Key::M, 0.1);
  fixture.engine.SetInputBackend(&keys);
  bool mutedBetween = false;
  for (int f = 0; f < 60; ++f) {
    fixture.engine.RunFrame(kFrame);
    // Frame 20 comes about a third of a second in, after the first press has ended at 0.2 s and
    // before the second begins at 0.5 s.
    if (f == 20) mutedBetween = fixture.audio.Muted() && fixture.engine.Settings().GetInt(AudioSystem::kMutedKey) == 1;
  }
  // The script is declared after the fixture and destroyed before it, so the engine must let go of
  // it here.
  fixture.engine.SetInputBackend(nullptr);
  EXPECT_TRUE(mutedBetween);
  EXPECT_FALSE(fixture.audio.Muted());
  EXPECT_EQ(fixture.engine.Settings().GetInt(AudioSystem::kMutedKey, -1), 0);
}

TEST(AudioSystem, APlayAllocatesNothing) {
  AudioFixture fixture;
  fixture.audio.PlayAt(SoundId::Dash, {2.0f, 0.0f, 1.0f});  // the record list was made with its room
  const std::uint64_t before = bench::AllocationCount();
  for (int i = 0; i < 200; ++i) {
    // The remainder runs from 0 to kSoundCount - 2, so the highest sound id is not played in this
    // loop.
    fixture.audio.PlayAt(static_cast<SoundId>(i % static_cast<int>(kSoundCount - 1)),
                         {static_cast<float>(i % 7), 0.0f, 3.0f}, 0.8f);
    fixture.audio.Play(SoundId::InterfaceTap);
  }
  fixture.audio.PlayMusic(SoundId::PageMusic);
  fixture.audio.StopMusic();
  EXPECT_EQ(bench::AllocationCount() - before, 0u);
  // Plays beyond a sound's limit are refused, so this makes sure that enough of them went through
  // for the zero above to mean something.
  EXPECT_GT(fixture.Records().size(), 10u);
}

TEST(AudioSystem, MutedWithoutADeviceItSynthesisesNothingUntilAPlayIsHeard) {
  AudioFixture fixture;
  fixture.audio.SetMuted(true, false);
  const std::uint64_t before = bench::AllocationCount();
  fixture.audio.Play(SoundId::BodyImpact);
  fixture.audio.PlayMusic(SoundId::PageMusic);  // recorded, with no samples made for it
  EXPECT_EQ(bench::AllocationCount() - before, 0u);
  // The muted effect leaves no record, but the start of the music does, so it is the only entry.
  ASSERT_EQ(fixture.Records().size(), 1u);
  EXPECT_EQ(fixture.Records()[0].kind, PlayRecord::Kind::MusicStart);

  // Heard again, a play makes the samples (every sound's, so that no later play allocates).
  fixture.audio.SetMuted(false, false);
  fixture.audio.Play(SoundId::InterfaceTap);
  EXPECT_GT(bench::AllocationCount() - before, 0u);
  ASSERT_EQ(fixture.Records().size(), 2u);
  EXPECT_EQ(fixture.Records()[1].sound, SoundId::InterfaceTap);
}

}  // namespace
}  // namespace tumble::test
