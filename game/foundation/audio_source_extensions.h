// AudioSourceExtensions: the two music fades, run as routines on a component of the source's
// own object, so a fade ends with that object (a scene change stops it where it is).
#pragma once

#include "engine/audio/audio_source.h"

namespace game {

class AudioSourceExtensions {
 public:
  /// Lowers the volume to 0 over `duration` seconds (scaled frame time), then stops the source
  /// and puts its volume back. A duration of 0 or less stops it at once.
  static void FadeOut(engine::AudioSource& source, float duration);
  /// Plays the source from volume 0 and raises the volume to exactly 1 over `duration` seconds
  /// (scaled frame time). A duration of 0 or less plays it at volume 1 at once.
  static void FadeIn(engine::AudioSource& source, float duration);
};

}  // namespace game
