// The audio module's tween binding (engine/tween animates through callbacks only): a source's
// volume, for fades in and out. The tween starts from the volume at the call, targets the
// source (so it stops when that goes) and uses the tween defaults (out-quad, unscaled time)
// unless its settings say otherwise.
#pragma once

#include "engine/tween/tween.h"

namespace engine {

class AudioSource;

/// Fades `source` to `volume` (0 → 1) over `seconds`.
Tween fadeVolumeTo(AudioSource& source, float volume, float seconds);

}  // namespace engine
