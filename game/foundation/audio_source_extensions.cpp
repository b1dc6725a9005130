#include "game/foundation/audio_source_extensions.h"

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace game {

namespace {

// The fade's host: the first enabled component of the source's object other than the source
// itself. Any component can host routines here, so this is our counterpart of the object's
// first behaviour; with none the fade does not happen.
engine::Component* fadeHost(const engine::AudioSource& source) {
  for (const auto& component : source.object().components()) {
    if (component.get() != &source && component->alive() && component->enabled())
      return component.get();
  }
  return nullptr;
}

// The host lives on the source's object, so these routines never resume once the source is gone.
// A step of start × (frame time / duration) makes the fade last `duration` whatever the start.
// A duration of 0 or less would divide by zero (a NaN volume reaches the mixer, or the fade never
// ends), so it goes straight to the end.
engine::Routine fadeOutSteps(engine::Ref<engine::AudioSource> source, float duration) {
  const float start = source->volume();
  while (duration > 0 && source->volume() > 0) {
    source->setVolume(source->volume() - start * (engine::time().deltaTime() / duration));
    co_await engine::waitForEndOfFrame();
  }
  source->stop();
  source->setVolume(start);
}

engine::Routine fadeInSteps(engine::Ref<engine::AudioSource> source, float duration) {
  source->setVolume(0);
  source->play();
  while (duration > 0 && source->volume() < 1) {
    source->setVolume(source->volume() + engine::time().deltaTime() / duration);
    co_await engine::waitForEndOfFrame();
  }
  source->setVolume(1);
}

}  // namespace

void AudioSourceExtensions::FadeOut(engine::AudioSource& source, float duration) {
  if (engine::Component* host = fadeHost(source))
    host->startRoutine(fadeOutSteps(engine::Ref<engine::AudioSource>(&source), duration));
}

void AudioSourceExtensions::FadeIn(engine::AudioSource& source, float duration) {
  if (engine::Component* host = fadeHost(source))
    host->startRoutine(fadeInSteps(engine::Ref<engine::AudioSource>(&source), duration));
}

}  // namespace game
