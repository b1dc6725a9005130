/*
 * Forwards playback calls to one AudioSource; without a source, commands do nothing, isPlaying()
 * is false and time() is 0. awake() settles which source is used: one set beforehand, else the
 * object's own, else a newly added one.
 */
#include "engine/rhythm/rhythm_player.h"

#include "engine/core/scene_object.h"

namespace engine::rhythm {

void RhythmPlayer::awake() {
  if (source_.alive())
    return;
  AudioSource* source = object().getComponent<AudioSource>();
  source_ = source ? source : &object().addComponent<AudioSource>();
}

void RhythmPlayer::play() {
  if (AudioSource* s = source_.get())
    s->play();
}
void RhythmPlayer::pause() {
  if (AudioSource* s = source_.get())
    s->pause();
}
void RhythmPlayer::stop() {
  if (AudioSource* s = source_.get())
    s->stop();
}
bool RhythmPlayer::isPlaying() const {
  const AudioSource* s = source_.get();
  return s && s->isPlaying();
}
double RhythmPlayer::time() const {
  const AudioSource* s = source_.get();
  return s ? s->time() : 0.0;
}
void RhythmPlayer::setTime(double seconds) {
  if (AudioSource* s = source_.get())
    s->setTime(seconds);
}

}  // namespace engine::rhythm
