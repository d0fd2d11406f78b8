// The audio layer's costs. "BM_MixFrame": the device's work for one 1/60 s frame of output (735 stereo
// frames at 44.1 kHz) with N voices sounding (the library's effects at spread pitches, restarted as they
// end) over the page music, then the conversion to 16-bit: what the SDL2_mixer callback does. A frame of
// the game at 60 Hz has 16.7 ms; the target for the mix is under 0.3 ms. "BM_FrontPlays": the game
// thread's side, a busy frame's 24 positioned plays through the front into the null backend. "allocs" is
// heap allocations per iteration (the goal is 0); "BM_SynthesiseLibrary" is the start-up's synthesis.

#include "AllocationCounter.h"

#include "audio/AudioSystem.h"
#include "audio/Mixer.h"
#include "audio/SoundLibrary.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tumble {
namespace {

constexpr int kFramesPerGameFrame = kAudioSampleRate / 60;

const SoundLibrary& Library() {
  static const SoundLibrary library;
  library.MakeAll();
  return library;
}

void BM_MixFrame(benchmark::State& state) {
  const SoundLibrary& library = Library();
  const auto voices = static_cast<int>(state.range(0));
  Mixer mixer;
  mixer.PlayMusic(&library.Buffer(SoundId::PageMusic), 1.0f, 0.01f);
  std::vector<float> block(2 * kFramesPerGameFrame);
  std::vector<std::int16_t> pcm(block.size());
  int next = 0;
  const auto topUp = [&] {
    // Effects only: the music has its own channel.
    while (mixer.ActiveVoices() < voices) {
      const auto sound = static_cast<SoundId>(next % static_cast<int>(SoundId::PageMusic));
      const float pitch = 0.9f + 0.02f * static_cast<float>(next % 10);
      mixer.Start({.buffer = &library.Buffer(sound), .gainLeft = 0.3f, .gainRight = 0.2f, .pitch = pitch});
      ++next;
    }
  };
  topUp();
  mixer.Mix(block);  // the first block leaves out nothing cold
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    topUp();
    const std::uint64_t before = bench::AllocationCount();
    mixer.Mix(block);
    Mixer::ToS16(block, pcm);
    allocations += bench::AllocationCount() - before;
    benchmark::DoNotOptimize(pcm.data());
  }
  state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["voices"] = mixer.ActiveVoices();
}
BENCHMARK(BM_MixFrame)->ArgName("voices")->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_FrontPlays(benchmark::State& state) {
  Engine engine;
  AudioSystem audio(engine);
  auto owned = std::make_unique<NullAudioBackend>();
  NullAudioBackend& record = *owned;
  audio.SetBackend(std::move(owned));
  SceneObject& listener = engine.GetScene().CreateObject("Listener");
  audio.SetListenerSource([&listener]() -> const SceneObject* { return &listener; });
  engine.RunFrame(1.0f / 60.0f);
  std::uint64_t allocations = 0;
  int i = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    for (int play = 0; play < 24; ++play, ++i) {
      audio.PlayAt(static_cast<SoundId>(i % static_cast<int>(SoundId::PageMusic)),
                   {static_cast<float>(i % 13) - 6.0f, 0.0f, static_cast<float>(i % 7)}, 0.7f);
    }
    allocations += bench::AllocationCount() - before;
    state.PauseTiming();
    engine.RunFrame(1.0f / 60.0f);  // plays ring out; the record list is cleared before it fills
    if (record.Records().size() > NullAudioBackend::kCapacity / 2) record.Clear();
    state.ResumeTiming();
  }
  state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrontPlays)->Unit(benchmark::kMicrosecond);

void BM_SynthesiseLibrary(benchmark::State& state) {
  for (auto _ : state) {
    SoundLibrary library;
    benchmark::DoNotOptimize(&library);
  }
}
BENCHMARK(BM_SynthesiseLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tumble

BENCHMARK_MAIN();
