// Listening proxies for the encoder's quality: two figures that follow what a lossy encoder
// takes away or adds, each measured on the decoded audio against the master it came from.
#pragma once

#include <vector>

#include "tools/compose/arrange.h"
#include "tools/compose/dsp.h"
#include "tools/compose/score.h"

namespace compose {

/// The Vorbis quality the songs and tutorial clips ship at (-0.1 .. 1).
inline constexpr float SONG_QUALITY = 0.4f;

/// Above this the encoder is first to give up detail (cymbals, the air of the reverb).
inline constexpr double HIGH_BAND_HZ = 12000.0;
/// How far before a kick the encoder's smeared noise is looked for.
inline constexpr double PRE_ECHO_SECONDS = 0.020;
/// Energy floor (per sample, both channels) so silence before a kick gives a finite figure.
inline constexpr double SILENCE_ENERGY = 1e-10;

struct ListeningProxies {
  double highBandDb = 0.0;  ///< energy above HIGH_BAND_HZ, decoded minus master (dB)
  double preEchoDb = 0.0;   ///< energy just before each kick, decoded minus master, averaged (dB)
  int kicks = 0;            ///< onsets the pre-echo was averaged over
};

/// Seconds of song audio at which the score's kicks start, in order.
std::vector<double> kickOnsets(const Score& score, const Arrangement& arrangement);

/// dB of the energy above HIGH_BAND_HZ in `decoded` against that of `master`: 0 when the
/// encoder kept the band, negative when it cut it.
double highBandDifference(const Stereo& master, const Stereo& decoded);

/// For each onset, dB of the energy in the PRE_ECHO_SECONDS before it in `decoded` against
/// `master`, averaged over the onsets that lie inside both; 0 when there are none.
ListeningProxies preEcho(const Stereo& master, const Stereo& decoded,
                         const std::vector<double>& onsets);

/// Both figures at once.
ListeningProxies measureListening(const Stereo& master, const Stereo& decoded,
                                  const std::vector<double>& onsets);

}  // namespace compose
