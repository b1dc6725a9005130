// How much a song repeats itself: the song cut into blocks of four bars, each block described
// by its spectral envelope (mel bands) and its chroma beat by beat, and two blocks counted as
// near-copies when those descriptions are nearly parallel. `song_repetition.h` applies it to a
// shipped song.
#pragma once

#include <vector>

namespace song_blocks {

/// Two blocks whose cosine similarity reaches this are near-copies of each other.
inline constexpr double NEAR_COPY_SIMILARITY = 0.9;

/// Where the blocks lie in the audio: `count` blocks of `beatsPerBlock` beats from `start`.
struct BlockGrid {
  double start = 0.0;        ///< seconds of audio at which the first block begins
  double beatSeconds = 0.5;  ///< seconds a beat
  int beatsPerBlock = 16;
  int count = 0;
};

/// The grid of four-bar blocks of a song that starts at `start` seconds and lasts `bars` bars
/// of `meter` beats at `tempo` beats per minute; a last, incomplete block is left out.
BlockGrid fourBarBlocks(double start, double tempo, int meter, int bars);

/// One vector per block: for each beat of the block, the log energy of 40 mel bands (40 Hz to
/// 16 kHz) and the 12 chroma classes (55 Hz to 5 kHz, as shares of their sum). `mono` holds
/// the audio at `sampleRate`; a block that runs past its end is described as silence.
std::vector<std::vector<double>> blockFeatures(const std::vector<float>& mono, int sampleRate,
                                               const BlockGrid& grid);

/// Cosine similarity of every pair of blocks, on what changes between them: each dimension
/// less its mean over the song's blocks, the envelope and the chroma each brought to the same
/// weight. Row i, column j; 1 on the diagonal.
std::vector<std::vector<double>> blockSimilarity(const std::vector<std::vector<double>>& features);

/// Blocks without a near-copy elsewhere in the song.
int distinctBlocks(const std::vector<std::vector<double>>& similarity);

}  // namespace song_blocks
