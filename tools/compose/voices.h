// The sound of each instrument type: renders an instrument's notes into a stereo buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/compose/arrange.h"
#include "tools/compose/dsp.h"
#include "tools/compose/score.h"

namespace compose {

/// Adds every note of `inst` into `out` (panned, at the instrument's gain). `seed` makes the
/// noise and the oscillators' start phases; the same seed gives the same samples.
void renderInstrument(const Instrument& inst, const std::vector<NoteEvent>& notes, Stereo& out,
                      uint32_t seed);

}  // namespace compose
