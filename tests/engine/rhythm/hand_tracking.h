// Runs the beat tracker over onset curves made by hand, committed second by second with its
// look-ahead as the analysis runs it: what the tracker tests share.
#pragma once

#include <vector>

#include "engine/rhythm/beat_tracker.h"

namespace engine::rhythm {

/// The beats committed over `seconds` of curves at `frameRate`; `mid`, `high`, `low` and
/// `percussive` may be empty (the tracker then goes without them).
std::vector<TrackedBeat> trackByTheSecond(
    double frameRate, int seconds, const std::vector<float>& flux, const std::vector<float>& accent,
    const std::vector<float>& mid = {}, const std::vector<float>& high = {},
    const std::vector<float>& low = {}, const std::vector<float>& percussive = {});

}  // namespace engine::rhythm
