// The path of a shake: pure functions of its settings, its seed and the time, so a replay or a
// rewind walks the same path.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

/// Offset from the origin `seconds` into the shake (clamped to its duration); 0 at both ends.
Vec3 shakeOffset(const ShakeDef& def, std::uint64_t seed, float seconds);

}  // namespace engine
