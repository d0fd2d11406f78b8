/*
 * Sums one-shot voices and a single music track into interleaved stereo floats, then holds the
 * peaks under a ceiling. Start, PlayMusic and StopMusic only set up state, which Mix advances
 * block by block; a null buffer pointer marks a voice or the music as idle. Sample buffers are
 * borrowed, so they must outlive their playback. The limiter delays the whole output by its
 * look-ahead and carries its line and gain from one block to the next.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

// Gain change per frame. The floor on the time avoids a division by zero, and the one on the
// distance keeps the rate above zero. From 0.5 to 1 in 2 s, the gain moves by 0.25 each second.
float FadeRate(float from, float to, float seconds) {
  const float samples = std::max(seconds, 0.001f) * static_cast<float>(kAudioSampleRate);
  return std::max(std::abs(to - from), 1e-6f) / samples;
}

}  // namespace

void Mixer::Start(const VoiceStart& start) {
  if (start.buffer == nullptr || start.buffer->samples.empty() || start.pitch <= 0.0f) return;
  Voice* chosen = nullptr;
  double leastLeft = 0.0;
  for (Voice& voice : voices) {
    if (voice.buffer == nullptr) {
      chosen = &voice;
      break;
    }
    // Output frames left, not samples: 1000 samples at step 2 last 500 frames and lose their voice
    // before 700 samples at step 1. With no voice free, the one nearest its end is replaced.
    const double left = (static_cast<double>(voice.buffer->samples.size()) - voice.position) / voice.step;
    if (chosen == nullptr || left < leastLeft) {
      chosen = &voice;
      leastLeft = left;
    }
  }
  *chosen = Voice{.buffer = start.buffer,
                  .position = 0.0,
                  .step = start.pitch,
                  .gainLeft = start.gainLeft,
                  .gainRight = start.gainRight,
                  .bus = start.bus};
}

void Mixer::PlayMusic(const SoundBuffer* buffer, float gain, float fadeSeconds) {
  if (buffer == nullptr || buffer->samples.empty()) return;
  // Asking again for the current track keeps its position and gain, so a fade-out under way turns
  // back from where it is. Another track replaces it at once and starts from silence.
  if (music.buffer != buffer) {
    music = Music{.buffer = buffer, .position = 0, .gain = 0.0f};
  }
  music.target = gain;
  music.rate = FadeRate(music.gain, gain, fadeSeconds);
}

void Mixer::StopMusic(float fadeSeconds) {
  if (music.buffer == nullptr) return;
  // The buffer stays set until MixMusic has brought the gain down to zero.
  music.target = 0.0f;
  music.rate = FadeRate(music.gain, 0.0f, fadeSeconds);
}

void Mixer::Mix(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  for (Voice& voice : voices) {
    if (voice.buffer != nullptr) MixVoice(voice, out);
  }
  MixMusic(out);
  LimitPeaks(out);
}

void Mixer::LimitPeaks(std::span<float> out) {
  static const float kRise = 1.0f - std::exp(-1.0f / (kLimiterRelease * static_cast<float>(kAudioSampleRate)));
  for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
    const float peak = std::max(std::abs(out[i]), std::abs(out[i + 1]));
    // The oldest frame leaves the line as the new one takes its place.
    const auto slot = static_cast<std::size_t>(next);
    const float left = delayed[2 * slot];
    const float right = delayed[2 * slot + 1];
    // Each frame asks for a gain that leans from 1 down to what it needs by the time it leaves the line;
    // the frame leaving now is held to its own, so the output never passes the ceiling. The same gain on
    // both sides keeps the picture still.
    float allowed = 1.0f - cuts[slot];
    // Counts the non-zero cuts in the line, so the scan below is skipped while nothing in it is
    // too loud. The old cut has to be taken off before its slot is overwritten.
    cutting -= cuts[slot] > 0.0f ? 1 : 0;
    delayed[2 * slot] = out[i];
    delayed[2 * slot + 1] = out[i + 1];
    cuts[slot] = peak > kCeiling ? 1.0f - kCeiling / peak : 0.0f;
    cutting += cuts[slot] > 0.0f ? 1 : 0;
    next = (next + 1) % kLookAhead;
    for (int k = 0; cutting > 0 && k < kLookAhead; ++k) {
      const float cut = cuts[static_cast<std::size_t>((next + k) % kLookAhead)];
      const float lean = static_cast<float>(k + 1) / static_cast<float>(kLookAhead);  // calls until it leaves
      // A frame at twice the ceiling has a cut of 0.5. With a line of 4 frames it would allow 1,
      // 0.875, 0.75 and 0.625 as it moves up, then 0.5 as it leaves.
      if (cut > 0.0f) allowed = std::min(allowed, 1.0f - cut * (1.0f - lean));
    }
    // The gain drops at once to what is allowed but recovers gradually, closing a fixed share of
    // its distance to 1 each frame.
    limiterGain = std::min(allowed, limiterGain + (1.0f - limiterGain) * kRise);
    out[i] = left * limiterGain;
    out[i + 1] = right * limiterGain;
  }
}

void Mixer::MixVoice(Voice& voice, std::span<float> out) const {
  const std::vector<float>& samples = voice.buffer->samples;
  const float bus = busGains[Index(voice.bus)];
  const float left = voice.gainLeft * bus;
  const float right = voice.gainRight * bus;
  // Playback ends on reaching the last sample, because interpolation reads index + 1. A one-sample
  // buffer therefore ends without a sound.
  const double last = static_cast<double>(samples.size() - 1);
  double position = voice.position;
  const std::size_t frames = out.size() / 2;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    if (position >= last) {
      voice.buffer = nullptr;
      return;
    }
    const auto index = static_cast<std::size_t>(position);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    // Linear interpolation between neighbours: position 2.25 gives three quarters of sample 2 and
    // one quarter of sample 3.
    const float sample = samples[index] + fraction * (samples[index + 1] - samples[index]);
    out[2 * frame] += left * sample;
    out[2 * frame + 1] += right * sample;
    position += voice.step;
  }
  voice.position = position;
}

void Mixer::MixMusic(std::span<float> out) {
  if (music.buffer == nullptr) return;
  const std::vector<float>& samples = music.buffer->samples;
  const float bus = busGains[Index(Bus::Music)];
  const std::size_t frames = out.size() / 2;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    if (music.gain < music.target) {
      music.gain = std::min(music.target, music.gain + music.rate);
    } else if (music.gain > music.target) {
      music.gain = std::max(music.target, music.gain - music.rate);
    }
    // Both have to be zero: a fade-in also starts at gain 0, but its target is above it.
    if (music.gain <= 0.0f && music.target <= 0.0f) {
      music.buffer = nullptr;
      return;
    }
    // Equal on both sides: the centre of an equal-power pan.
    const float sample = samples[music.position] * music.gain * bus * 0.7071f;
    out[2 * frame] += sample;
    out[2 * frame + 1] += sample;
    if (++music.position >= samples.size()) {
      if (!music.buffer->loops) {
        music.buffer = nullptr;
        return;
      }
      music.position = 0;
    }
  }
}

void Mixer::ToS16(std::span<const float> in, std::span<std::int16_t> out) {
  const std::size_t count = std::min(in.size(), out.size());
  for (std::size_t i = 0; i < count; ++i) {
    // Out-of-range values would not fit 16 bits. Scaling by 32767 keeps both signs even, so -1
    // becomes -32767.
    const float clamped = std::clamp(in[i], -1.0f, 1.0f);
    out[i] = static_cast<std::int16_t>(std::lrint(clamped * 32767.0f));
  }
}

int Mixer::ActiveVoices() const {
  return static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.buffer != nullptr; }));
}

}  // namespace tumble
