/*
 * Forwards playback to one mixer voice, held from construction to destruction. The mixer keeps the
 * position and play state, so time() and isPlaying() ask it, while noteSeek() records the jumps
 * made here for followers to notice.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"

namespace engine {

AudioSource::AudioSource() : voice_(audio().mixer().addVoice()) {}

AudioSource::~AudioSource() {
  audio().mixer().removeVoice(voice_);
}

void AudioSource::awake() {
  audio().attachToApp();
}

void AudioSource::onDestroy() {
  audio().mixer().stop(voice_);
}

void AudioSource::noteSeek(double seconds) {
  ++seekCount_;
  lastSeekTime_ = seconds;
}

void AudioSource::setClip(ClipPtr clip) {
  clip_ = std::move(clip);
  audio().mixer().setClip(voice_, clip_);
  noteSeek(0);
}

void AudioSource::setVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  // Compared after clamping, so asking for 1.5 at volume 1 does not reach the mixer.
  if (volume == volume_)
    return;
  volume_ = volume;
  audio().mixer().setVolume(voice_, volume_);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  audio().mixer().setLoop(voice_, loop);
}

void AudioSource::play() {
  if (!clip_)
    return;
  audio().attachToApp();
  // Replaying a finished clip jumps back to 0, which counts as a seek; resuming after pause() does
  // not.
  if (time() >= clip_->length())
    noteSeek(0);
  audio().mixer().play(voice_);
}

void AudioSource::stop() {
  audio().mixer().stop(voice_);
  noteSeek(0);
}

void AudioSource::pause() {
  audio().mixer().pause(voice_);
}

bool AudioSource::isPlaying() const {
  return audio().mixer().isPlaying(voice_);
}

double AudioSource::time() const {
  return audio().mixer().time(voice_);
}

void AudioSource::setTime(double seconds) {
  if (!clip_)
    return;
  audio().mixer().setTime(voice_, seconds);
  // Reads the position back so that the clamped time is recorded, not the requested one.
  noteSeek(time());
}

}  // namespace engine
