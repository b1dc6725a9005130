/*
 * Owns the mixer and drives the installed output once per frame from the App's after-update stage.
 * On a swap the old output stops first, and the mixer gets the new sample rate before the new
 * output starts pulling.
 */
#include "engine/audio/audio_system.h"

#include "engine/core/app.h"

namespace engine {

AudioSystem::AudioSystem() : output_(std::make_unique<ClockedAudioOutput>()) {
  mixer_.setSampleRate(output_->sampleRate());
  output_->start(mixer_);
}

AudioSystem::~AudioSystem() {
  output_->stop();
}

void AudioSystem::setOutput(std::unique_ptr<AudioOutput> output) {
  if (!output)
    output = std::make_unique<ClockedAudioOutput>();
  output_->stop();
  output_ = std::move(output);
  mixer_.setSampleRate(output_->sampleRate());
  // Without this a new ClockedAudioOutput would count from 0 and render all the App's elapsed time
  // in its first frame.
  if (App* app = App::current(); app && !appToken_.expired())
    output_->resetClock(app->backend().now());
  output_->start(mixer_);
}

void AudioSystem::attachToApp() {
  App* app = App::current();
  if (!app || !appToken_.expired())
    return;
  auto token = std::make_shared<int>(0);
  appToken_ = token;
  output_->resetClock(app->backend().now());
  // output_ is looked up on each call, so an output installed later is driven by the same
  // callback.
  app->addStageCallback(Stage::AFTER_UPDATE,
                        [this, token, app] { output_->frame(app->backend().now()); });
}

AudioSystem& audio() {
  static AudioSystem system;
  return system;
}

void setAudioOutput(std::unique_ptr<AudioOutput> output) {
  audio().setOutput(std::move(output));
}

}  // namespace engine
