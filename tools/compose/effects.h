// Sound effects from assets/scores/effects.json: each effect is a few notes on the same
// instruments the songs use, mixed and peak-normalised on its own.
#pragma once

#include <map>
#include <string>

#include "tools/compose/dsp.h"

namespace compose {

/// Renders every effect of the file, by effect id. Throws std::runtime_error naming the
/// file and the effect on bad input.
std::map<std::string, Stereo> renderEffects(const std::string& jsonText,
                                            const std::string& sourceName);

}  // namespace compose
