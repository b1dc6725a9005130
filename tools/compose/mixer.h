// The mix: every instrument through its insert (high-pass, side-chain ducking) into the
// master, the delay and reverb sends, then loudness to the target and the limiter.
#pragma once

#include "tools/compose/arrange.h"
#include "tools/compose/dsp.h"
#include "tools/compose/score.h"

namespace compose {

/// What the master stage aims at: integrated loudness and the highest peak between samples.
struct MasterTarget {
  double loudness = -14.0;    ///< LUFS
  double peakCeiling = -2.6;  ///< dBFS, below the -1 dBTP budget so the encoder has room
};

/// Loudness and peaks measured on a finished buffer.
struct MixReport {
  double loudness = 0.0;  ///< LUFS
  double truePeak = 0.0;  ///< dBFS estimate
  double speaker = 0.0;   ///< LUFS through the small-speaker high-pass
};

/// Mixes the arranged notes into a stereo buffer of `frames` frames, without the master stage.
Stereo mixArrangement(const Score& score, const Arrangement& arrangement, std::size_t frames);

/// Brings `mix` to the target loudness under the ceiling (a few gain-and-limit passes).
MixReport master(Stereo& mix, const MasterTarget& target);

/// Renders a whole score to its finished audio: a song with its reverb tail, an intro clip
/// cut at its last bar, or a loop clip whose end runs seamlessly into its start.
Stereo renderScore(const Score& score, MixReport* report = nullptr);

}  // namespace compose
