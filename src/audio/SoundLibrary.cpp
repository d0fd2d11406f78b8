/*
 * Synthesises the game's sounds from code and keeps them in tables indexed by SoundId. The
 * constructor only registers a maker and its traits for each sound; MakeAll later runs the makers
 * and stores their samples. A maker starts from silence, adds tones, sweeps or noise, shapes them
 * with filters and envelopes, and normalises last. The levels inside a recipe therefore set only
 * the balance between its layers, while the final peak sets how loud the sound is against the
 * others.
 */
#include "audio/SoundLibrary.h"

#include "audio/Synth.h"

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace tumble {

using synth::Wave;

namespace {

// Peaks leave headroom for several sounds at once; the mixer's limiter takes what is left.
constexpr float kEffectPeak = 0.7f;
// For the countdown beep, the whistle and the stingers, which all play on the Interface bus.
constexpr float kCuePeak = 0.5f;

// Equal temperament: 12 semitones double the frequency, so Note(-12) is 220 Hz and Note(3) is
// about 523 Hz, C5.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// A view into `samples`, not a copy, so filters and envelopes applied to it change the sound in
// place; it dangles if the vector is resized. Both ends are clamped, because subspan past the end
// is undefined: a window that starts too late comes back empty, and one that is too long is cut
// short.
std::span<float> Part(std::vector<float>& samples, float from, float seconds) {
  const std::size_t begin = std::min(synth::Samples(from), samples.size());
  return std::span<float>(samples).subspan(begin, std::min(synth::Samples(seconds), samples.size() - begin));
}

/// A low knock with a soft noisy edge; the front plays it louder for harder hits.
std::vector<float> BodyImpact() {
  std::vector<float> out = synth::Silence(0.2f);
  synth::AddSweep(out, 150.0f, 55.0f, 0.9f);
  // The noise gets its own buffer so that its filter and its quick 0.06 s decay leave the sweep
  // alone; the slower envelope after the mix then shapes both.
  std::vector<float> grit = synth::Silence(0.2f);
  synth::AddNoise(grit, 0.6f, 11);
  synth::LowPass(grit, 1400.0f, 300.0f);
  synth::AttackDecay(grit, 0.001f, 0.06f);
  synth::MixInto(out, grit, 0, 1.0f);
  synth::AttackDecay(out, 0.002f, 0.17f);
  synth::Normalise(out, kEffectPeak);
  return out;
}

/// Air rushing past: noise through a low-pass that opens and closes.
std::vector<float> Dash() {
  std::vector<float> out = synth::Silence(0.36f);
  synth::AddNoise(out, 1.0f, 23);
  // The two windows meet at 0.16 s with the same 3200 Hz cutoff, so the filter opens and closes
  // without a jump.
  synth::LowPass(Part(out, 0.0f, 0.16f), 350.0f, 3200.0f);
  synth::LowPass(Part(out, 0.16f, 0.2f), 3200.0f, 500.0f);
  synth::LowPass(out, 3000.0f);
  synth::LowPass(out, 3000.0f);
  synth::HighPass(out, 150.0f);
  // Attack and release add up to the full 0.36 s, so the sound swells and fades with no steady
  // part, loudest close to where the filter is widest.
  synth::AttackRelease(out, 0.14f, 0.22f);
  synth::Normalise(out, 0.5f);
  return out;
}

/// Two quick rising chirps.
std::vector<float> ChickPeep() {
  std::vector<float> out = synth::Silence(0.2f);
  // The chirps fill 0 to 0.07 s and 0.1 to 0.19 s, the second one higher. Each gets its own
  // envelope below, which keeps the 0.03 s gap between them clean of clicks.
  synth::AddSweep(Part(out, 0.0f, 0.07f), 2300.0f, 3300.0f, 0.8f);
  synth::AddSweep(Part(out, 0.1f, 0.09f), 2600.0f, 3700.0f, 0.8f);
  synth::AttackRelease(Part(out, 0.0f, 0.07f), 0.008f, 0.03f);
  synth::AttackRelease(Part(out, 0.1f, 0.09f), 0.008f, 0.05f);
  synth::Normalise(out, 0.45f);
  return out;
}

/// A breathy pulsing noise over a low growl.
std::vector<float> BullSnort() {
  std::vector<float> out = synth::Silence(0.55f);
  synth::AddNoise(out, 1.0f, 37);
  synth::LowPass(out, 900.0f, 400.0f);
  // Applied before the growl is mixed in, so only the breath pulses, about 9 times in 0.55 s, over
  // a steady growl.
  synth::Tremolo(out, 16.0f, 0.7f);
  std::vector<float> growl = synth::Silence(0.55f);
  synth::AddSweep(growl, 85.0f, 60.0f, 0.5f, Wave::Saw);
  synth::LowPass(growl, 500.0f);
  synth::MixInto(out, growl, 0, 1.0f);
  synth::AttackRelease(out, 0.04f, 0.3f);
  synth::Normalise(out, kEffectPeak);
  return out;
}

/// A heavy, deep thump.
std::vector<float> BullThump() {
  std::vector<float> out = synth::Silence(0.4f);
  synth::AddSweep(out, 110.0f, 38.0f, 1.0f);
  // Noise in a buffer of its own, gone after about 0.05 s, marks the onset while the sweep carries
  // on for 0.36 s.
  std::vector<float> knock = synth::Silence(0.4f);
  synth::AddNoise(knock, 0.7f, 41);
  synth::LowPass(knock, 900.0f);
  synth::AttackDecay(knock, 0.001f, 0.05f);
  synth::MixInto(out, knock, 0, 1.0f);
  synth::AttackDecay(out, 0.003f, 0.36f);
  synth::Normalise(out, 0.8f);
  return out;
}

// An A5 with a faint octave above it, which brightens the beep without being heard as a second
// note.
std::vector<float> CountdownBeep() {
  std::vector<float> out = synth::Silence(0.16f);
  synth::AddTone(out, 880.0f, 0.8f);
  synth::AddTone(out, 1760.0f, 0.15f);
  synth::AttackRelease(out, 0.005f, 0.06f);
  synth::Normalise(out, kCuePeak);
  return out;
}

/// A referee's whistle: a warbling high tone with breath.
std::vector<float> StartWhistle() {
  std::vector<float> out = synth::Silence(0.6f);
  synth::AddTone(out, 2050.0f, 0.8f, Wave::Sine, 28.0f, 0.025f);
  // Filtered apart from the tone, so that the breath is held between 1500 and 5000 Hz and the
  // whistle itself passes unfiltered.
  std::vector<float> breath = synth::Silence(0.6f);
  synth::AddNoise(breath, 0.25f, 53);
  synth::HighPass(breath, 1500.0f);
  synth::LowPass(breath, 5000.0f);
  synth::MixInto(out, breath, 0, 1.0f);
  synth::AttackRelease(out, 0.02f, 0.12f);
  synth::Normalise(out, kCuePeak);
  return out;
}

/// A stadium horn: two brassy tones a fifth apart.
std::vector<float> GoalHorn() {
  std::vector<float> out = synth::Silence(1.3f);
  // Note(-10) is about 247 Hz and Note(-3) about 370 Hz: 7 semitones, a ratio close to 3:2. Both
  // share one vibrato, so they waver together as one horn.
  synth::AddTone(out, Note(-10), 0.6f, Wave::Saw, 5.0f, 0.004f);
  synth::AddTone(out, Note(-3), 0.4f, Wave::Saw, 5.0f, 0.004f);
  synth::LowPass(out, 1800.0f);
  synth::AttackRelease(out, 0.06f, 0.35f);
  synth::Normalise(out, 0.6f);
  return out;
}

/// A crowd: band-limited noise swelling, with a scatter of voices.
std::vector<float> CrowdCheer() {
  std::vector<float> out = synth::Silence(2.2f);
  synth::AddNoise(out, 1.0f, 67);
  synth::HighPass(out, 350.0f);
  // Twice through the one-pole: a crowd's roar, not a hiss.
  synth::LowPass(out, 1800.0f);
  // Done before the voices are added, so they keep their brightness over the dulled noise.
  synth::LowPass(out, 1800.0f);
  for (int voice = 0; voice < 9; ++voice) {
    // Starts are spread from 0 to 0.2 s, and voices 5 to 8 reuse the first four. The length
    // shrinks by the same amount, so all nine end at 1.9 s, inside the 2.2 s buffer. Their pitches
    // run from 300 to 676 Hz and their vibrato from 4 to 9.6 Hz, which keeps them from blending
    // into one tone.
    const float start = 0.05f * static_cast<float>(voice % 5);
    std::span<float> part = Part(out, start, 1.9f - start);
    std::vector<float> shout(part.size(), 0.0f);
    synth::AddTone(shout, 300.0f + 47.0f * static_cast<float>(voice), 0.25f, Wave::Triangle,
                   4.0f + 0.7f * static_cast<float>(voice), 0.04f);
    synth::AttackRelease(shout, 0.2f, 0.8f);
    synth::MixInto(part, shout, 0, 1.0f);
  }
  synth::AttackRelease(out, 0.25f, 1.2f);
  synth::Normalise(out, 0.5f);
  return out;
}

/// A short hollow pop with a click.
std::vector<float> BallKick() {
  std::vector<float> out = synth::Silence(0.14f);
  synth::AddSweep(out, 220.0f, 90.0f, 0.9f);
  // The click is high-passed and lasts about 15 ms, so it sharpens the start and leaves the body
  // of the pop to the sweep.
  std::vector<float> click = synth::Silence(0.14f);
  synth::AddNoise(click, 0.5f, 71);
  synth::HighPass(click, 1200.0f);
  synth::AttackDecay(click, 0.0005f, 0.015f);
  synth::MixInto(out, click, 0, 1.0f);
  synth::AttackDecay(out, 0.001f, 0.12f);
  synth::Normalise(out, 0.65f);
  return out;
}

/// A dull knock of the ball on a board.
std::vector<float> WallBounce() {
  std::vector<float> out = synth::Silence(0.18f);
  synth::AddSweep(out, 130.0f, 75.0f, 0.9f);
  // A low-pass here, where the kick's click has a high-pass, makes the contact sound dull.
  std::vector<float> board = synth::Silence(0.18f);
  synth::AddNoise(board, 0.5f, 83);
  synth::LowPass(board, 1800.0f);
  synth::AttackDecay(board, 0.0005f, 0.04f);
  synth::MixInto(out, board, 0, 1.0f);
  synth::AttackDecay(out, 0.001f, 0.16f);
  synth::Normalise(out, 0.6f);
  return out;
}

std::vector<float> InterfaceTap() {
  std::vector<float> out = synth::Silence(0.06f);
  synth::AddSweep(out, 1500.0f, 1100.0f, 0.8f);
  synth::AttackDecay(out, 0.001f, 0.05f);
  synth::Normalise(out, 0.4f);
  return out;
}

/// Notes of `semitones` from A4, one every `step` seconds, each ringing `ring` seconds (the last twice that).
std::vector<float> Arpeggio(std::initializer_list<int> semitones, float step, float ring, Wave wave, float vibrato) {
  // Room for the last note, which starts at step * (count - 1) and rings for 2 * ring, with one
  // step to spare. The win stinger is 4 * 0.12 + 0.7 = 1.18 s long, and its last note ends at 1.06
  // s.
  const float length = step * static_cast<float>(semitones.size()) + 2.0f * ring;
  std::vector<float> out = synth::Silence(length);
  int index = 0;
  for (const int semitone : semitones) {
    const bool last = index + 1 == static_cast<int>(semitones.size());
    std::vector<float> note = synth::Silence(last ? 2.0f * ring : ring);
    // Only the last note, long enough for it to be heard, gets vibrato; a `vibrato` of 0 keeps
    // that one steady too.
    synth::AddTone(note, Note(semitone), 0.6f, wave, last ? 5.5f : 0.0f, last ? vibrato : 0.0f);
    synth::AddTone(note, 2.0f * Note(semitone), 0.12f);
    // Either way the release is half the note's length, so every note fades over its second half.
    synth::AttackRelease(note, 0.01f, last ? ring : 0.5f * ring);
    // Notes overlap when `ring` is longer than `step`, as in both stingers, so they are added to
    // the mix and the peak is set only at the end.
    synth::MixInto(out, note, synth::Samples(step * static_cast<float>(index)), 1.0f);
    ++index;
  }
  synth::LowPass(out, 3500.0f);
  synth::Normalise(out, kCuePeak);
  return out;
}

/// An 8-second loop at 120 beats a minute: C, A minor, F, G, a bass on the beat, plucked chords, a soft
/// kick and hat. Tails wrap round to the start, so the loop has no seam.
std::vector<float> PageMusic() {
  constexpr float kBeat = 0.5f;
  std::vector<float> out = synth::Silence(16.0f * kBeat);
  const int roots[4] = {-21, -24, -28, -26};  // C3, A2, F2, G2
  // Semitones from A4, a row for each bar in step with `roots`: C5 E5 G5, A4 C5 E5, F4 A4 C5, G4
  // B4 D5.
  const int chords[4][3] = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};
  for (int bar = 0; bar < 4; ++bar) {
    for (int beat = 0; beat < 4; ++beat) {
      // Counted from the start of the loop rather than added up, so rounding cannot build up: bar
      // 2, beat 3 is beat 11, at 5.5 s.
      const std::size_t at = synth::Samples(kBeat * static_cast<float>(bar * 4 + beat));
      std::vector<float> bass = synth::Silence(0.45f);
      synth::AddTone(bass, Note(roots[bar]), 0.5f, Wave::Triangle);
      synth::AttackDecay(bass, 0.01f, 0.4f);
      synth::MixInto(out, bass, at, 1.0f, true);
      // The chord's notes one after another, an eighth apart.
      for (int n = 0; n < 2; ++n) {
        std::vector<float> pluck = synth::Silence(0.6f);
        // Beats 0 to 3 play chord notes 0 1, 1 2, 2 0 and 0 1, so the figure shifts by one note
        // each beat.
        synth::AddTone(pluck, Note(chords[bar][(beat + n) % 3]), 0.22f, Wave::Sine);
        synth::AddTone(pluck, 2.0f * Note(chords[bar][(beat + n) % 3]), 0.05f);
        synth::AttackDecay(pluck, 0.004f, 0.55f);
        // The final `true` wraps what runs past the end. The last pluck starts at 7.75 s and lasts
        // 0.6 s, so its final 0.35 s lands on the start of the loop.
        synth::MixInto(out, pluck, at + synth::Samples(0.5f * kBeat * static_cast<float>(n)), 1.0f, true);
      }
      std::vector<float> kick = synth::Silence(0.2f);
      // Beats 0 and 2 of the bar are struck harder than 1 and 3.
      synth::AddSweep(kick, 120.0f, 45.0f, beat % 2 == 0 ? 0.5f : 0.3f);
      synth::AttackDecay(kick, 0.002f, 0.18f);
      synth::MixInto(out, kick, at, 1.0f, true);
      std::vector<float> hat = synth::Silence(0.05f);
      synth::AddNoise(hat, 0.12f, 97u + static_cast<std::uint32_t>(beat));
      synth::HighPass(hat, 6000.0f);
      synth::AttackDecay(hat, 0.001f, 0.04f);
      // Half a beat late, 0.25 s, so the hat falls between the kicks.
      synth::MixInto(out, hat, at + synth::Samples(0.5f * kBeat), 1.0f, true);
    }
  }
  // One gain for the whole loop, applied after the wrapped tails are in, so they count towards the
  // peak and the bars keep their balance.
  synth::Normalise(out, 0.4f);
  return out;
}

}  // namespace

// MakeAll calls every entry of `makers`, so a new SoundId needs a line here as well as a case in
// SoundName. Traits left out of a line keep the defaults of SoundTraits.
SoundLibrary::SoundLibrary() {
  const auto set = [this](SoundId sound, Maker maker, SoundTraits soundTraits) {
    makers[Index(sound)] = maker;
    traits[Index(sound)] = soundTraits;
  };
  set(SoundId::BodyImpact, BodyImpact, {.bus = Bus::Effects, .maxAtOnce = 4, .pitchSpread = 0.12f});
  set(SoundId::Dash, Dash, {.bus = Bus::Effects, .maxAtOnce = 3, .pitchSpread = 0.08f});
  set(SoundId::ChickPeep, ChickPeep, {.bus = Bus::Effects, .maxAtOnce = 3, .pitchSpread = 0.1f});
  set(SoundId::BullSnort, BullSnort, {.bus = Bus::Effects, .maxAtOnce = 1, .pitchSpread = 0.05f});
  set(SoundId::BullThump, BullThump, {.bus = Bus::Effects, .maxAtOnce = 2, .pitchSpread = 0.06f});
  set(SoundId::CountdownBeep, CountdownBeep, {.bus = Bus::Interface, .maxAtOnce = 1});
  set(SoundId::StartWhistle, StartWhistle, {.bus = Bus::Interface, .maxAtOnce = 1});
  set(SoundId::GoalHorn, GoalHorn, {.bus = Bus::Effects, .maxAtOnce = 1});
  set(SoundId::CrowdCheer, CrowdCheer, {.bus = Bus::Effects, .maxAtOnce = 1, .pitchSpread = 0.04f});
  set(SoundId::BallKick, BallKick, {.bus = Bus::Effects, .maxAtOnce = 3, .pitchSpread = 0.08f});
  set(SoundId::WallBounce, WallBounce, {.bus = Bus::Effects, .maxAtOnce = 2, .pitchSpread = 0.08f});
  set(SoundId::InterfaceTap, InterfaceTap, {.bus = Bus::Interface, .maxAtOnce = 2, .pitchSpread = 0.03f});
  // C5 E5 G5 C6 up for a win; a slow fall G4 F#4 F4 E4 for a loss.
  set(SoundId::WinStinger, [] { return Arpeggio({3, 7, 10, 15}, 0.12f, 0.35f, Wave::Triangle, 0.0f); },
      {.bus = Bus::Interface, .maxAtOnce = 1});
  set(SoundId::LoseStinger, [] { return Arpeggio({-2, -3, -4, -5}, 0.3f, 0.4f, Wave::Saw, 0.02f); },
      {.bus = Bus::Interface, .maxAtOnce = 1});
  set(SoundId::PageMusic, PageMusic, {.bus = Bus::Music, .maxAtOnce = 1});
  // Set once here and kept, because MakeAll replaces only the samples of a buffer.
  buffers[Index(SoundId::PageMusic)].loops = true;
}

// The first call does all the synthesis and later ones return at once. Without that check a second
// call would replace sample vectors that a playing voice may still be reading.
void SoundLibrary::MakeAll() const {
  if (made) return;
  for (std::size_t i = 0; i < kSoundCount; ++i) buffers[i].samples = makers[i]();
  made = true;
}

// The switch has no default, so compilers that check enum switches can point out a sound without a
// name. Count and values outside the enum come back as "?". The names are string literals, so
// callers may keep the pointer.
const char* SoundName(SoundId sound) {
  switch (sound) {
    case SoundId::BodyImpact: return "BodyImpact";
    case SoundId::Dash: return "Dash";
    case SoundId::ChickPeep: return "ChickPeep";
    case SoundId::BullSnort: return "BullSnort";
    case SoundId::BullThump: return "BullThump";
    case SoundId::CountdownBeep: return "CountdownBeep";
    case SoundId::StartWhistle: return "StartWhistle";
    case SoundId::GoalHorn: return "GoalHorn";
    case SoundId::CrowdCheer: return "CrowdCheer";
    case SoundId::BallKick: return "BallKick";
    case SoundId::WallBounce: return "WallBounce";
    case SoundId::InterfaceTap: return "InterfaceTap";
    case SoundId::WinStinger: return "WinStinger";
    case SoundId::LoseStinger: return "LoseStinger";
    case SoundId::PageMusic: return "PageMusic";
    case SoundId::Count: break;
  }
  return "?";
}

}  // namespace tumble
