/*
 * Turns plays, music starts and music stops into PlayRecords through one bounded Add, and
 * remembers the last music started so that a stop can name it.
 */
#include "audio/NullAudioBackend.h"

namespace tumble {

void NullAudioBackend::Add(const PlayRecord& record) {
  if (records.size() < kCapacity) {
    records.push_back(record);
  } else {
    ++dropped;
  }
}

void NullAudioBackend::Play(const PlayRequest& request) {
  Add({.kind = PlayRecord::Kind::Sound,
       .sound = request.sound,
       .bus = request.bus,
       .time = request.time,
       .volume = request.volume,
       .pan = request.pan,
       .pitch = request.pitch});
}

void NullAudioBackend::PlayMusic(SoundId sound, const SoundBuffer& /*buffer*/, float /*fadeSeconds*/, double time) {
  music = sound;
  Add({.kind = PlayRecord::Kind::MusicStart, .sound = sound, .bus = Bus::Music, .time = time, .volume = 1.0f});
}

void NullAudioBackend::StopMusic(float /*fadeSeconds*/, double time) {
  // `music` keeps its value here, so a second stop names the same sound, and a stop before any
  // start names PageMusic.
  Add({.kind = PlayRecord::Kind::MusicStop, .sound = music, .bus = Bus::Music, .time = time});
}

}  // namespace tumble
