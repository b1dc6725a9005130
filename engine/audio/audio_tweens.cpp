/*
 * Fades a source's volume through a tween whose callback writes each value by raw pointer.
 */
#include "engine/audio/audio_tweens.h"

#include "engine/audio/audio_source.h"

namespace engine {

Tween fadeVolumeTo(AudioSource& source, float volume, float seconds) {
  AudioSource* s = &source;
  return tween::to(source.volume(), volume, seconds, [s](float v) { s->setVolume(v); })
      .setTarget(source);
}

}  // namespace engine
