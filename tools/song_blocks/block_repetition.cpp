// Block features and their similarity. Frames of 2048 samples, a Hann window, 1024 apart from
// the start of each beat; each beat averages the power of the frames whose centre falls in it.
#include "tools/song_blocks/block_repetition.h"

#include <algorithm>
#include <cmath>

#include "engine/rhythm/fft.h"

namespace song_blocks {

namespace {

constexpr int FRAME = 2048;
constexpr int HOP = 1024;
constexpr int MEL_BANDS = 40;
constexpr int CHROMA = 12;
constexpr int PER_BEAT = MEL_BANDS + CHROMA;
constexpr double MEL_LOW_HZ = 40.0, MEL_HIGH_HZ = 16000.0;
constexpr double CHROMA_LOW_HZ = 55.0, CHROMA_HIGH_HZ = 5000.0;
constexpr double PI = 3.14159265358979323846;
constexpr int NO_BAND = -2;

double toMel(double hz) {
  return 2595.0 * std::log10(1.0 + hz / 700.0);
}

// Where each FFT bin goes: its weight in up to two neighbouring mel bands (triangles), and its
// chroma class (-1 outside the chroma range).
struct BinMap {
  std::vector<int> melBand;  // the lower of the two bands (-1 below the first), NO_BAND for none
  std::vector<float> melUpperWeight;
  std::vector<int> chroma;
};

BinMap binMap(int sampleRate) {
  const int bins = FRAME / 2 + 1;
  BinMap map{std::vector<int>(bins, NO_BAND), std::vector<float>(bins, 0.0f),
             std::vector<int>(bins, -1)};
  const double lowMel = toMel(MEL_LOW_HZ), step = (toMel(MEL_HIGH_HZ) - lowMel) / (MEL_BANDS + 1);
  for (int k = 1; k < bins; ++k) {
    const double hz = static_cast<double>(k) * sampleRate / FRAME;
    // Band centres sit at lowMel + (b + 1) * step; a bin between two centres shares itself.
    const double position = (toMel(hz) - lowMel) / step - 1.0;
    if (position > -1.0 && position < MEL_BANDS) {
      const int lower = static_cast<int>(std::floor(position));
      map.melBand[k] = lower;
      map.melUpperWeight[k] = static_cast<float>(position - lower);
    }
    if (hz >= CHROMA_LOW_HZ && hz <= CHROMA_HIGH_HZ) {
      const long pitch = std::lround(12.0 * std::log2(hz / 440.0) + 69.0);
      map.chroma[k] = static_cast<int>(((pitch % 12) + 12) % 12);
    }
  }
  return map;
}

// Adds one frame's power to the beat's sums.
void accumulate(const std::vector<float>& power, const BinMap& map, double* beat) {
  for (std::size_t k = 0; k < power.size(); ++k) {
    const int band = map.melBand[k];
    const float up = map.melUpperWeight[k];
    if (band >= 0)
      beat[band] += power[k] * (1.0f - up);
    if (band != NO_BAND && band + 1 < MEL_BANDS)
      beat[band + 1] += power[k] * up;
    if (map.chroma[k] >= 0)
      beat[MEL_BANDS + map.chroma[k]] += power[k];
  }
}

// Frame averages to the block's description: log energies in tens of dB (floored at -100 dB)
// and chroma as shares.
void finishBeat(double* beat, int frames) {
  double chromaSum = 0.0;
  for (int i = 0; i < PER_BEAT; ++i)
    beat[i] /= std::max(frames, 1);
  for (int i = 0; i < MEL_BANDS; ++i)
    beat[i] = std::log10(std::max(beat[i], 1e-10));
  for (int i = MEL_BANDS; i < PER_BEAT; ++i)
    chromaSum += beat[i];
  for (int i = MEL_BANDS; i < PER_BEAT; ++i)
    beat[i] = chromaSum > 0 ? beat[i] / chromaSum : 0.0;
}

}  // namespace

BlockGrid fourBarBlocks(double start, double tempo, int meter, int bars) {
  BlockGrid grid;
  grid.start = start;
  grid.beatSeconds = 60.0 / std::max(tempo, 1.0);
  grid.beatsPerBlock = 4 * meter;
  grid.count = std::max(bars, 0) / 4;
  return grid;
}

std::vector<std::vector<double>> blockFeatures(const std::vector<float>& mono, int sampleRate,
                                               const BlockGrid& grid) {
  const BinMap map = binMap(sampleRate);
  engine::rhythm::RealFft fft(FRAME);
  std::vector<float> window(FRAME), frame(FRAME), power;
  for (int i = 0; i < FRAME; ++i)
    window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * PI * i / FRAME));
  const int beats = grid.count * grid.beatsPerBlock;
  std::vector<double> sums(static_cast<std::size_t>(beats) * PER_BEAT, 0.0);
  std::vector<int> frames(static_cast<std::size_t>(beats), 0);
  const long beatLength = std::lround(grid.beatSeconds * sampleRate);
  for (int beat = 0; beat < beats; ++beat) {
    // Frames start at the beat's own start, so two equal blocks are framed the same way.
    const long first = std::lround((grid.start + beat * grid.beatSeconds) * sampleRate);
    for (long at = first; at + FRAME / 2 < first + beatLength; at += HOP) {
      if (at < 0 || at + FRAME > static_cast<long>(mono.size()))
        continue;
      for (int i = 0; i < FRAME; ++i)
        frame[i] = mono[static_cast<std::size_t>(at) + i] * window[i];
      fft.power(frame.data(), power);
      accumulate(power, map, &sums[static_cast<std::size_t>(beat) * PER_BEAT]);
      ++frames[static_cast<std::size_t>(beat)];
    }
  }
  std::vector<std::vector<double>> blocks;
  for (int block = 0; block < grid.count; ++block) {
    const std::size_t first = static_cast<std::size_t>(block) * grid.beatsPerBlock;
    for (std::size_t b = first; b < first + grid.beatsPerBlock; ++b)
      finishBeat(&sums[b * PER_BEAT], frames[b]);
    blocks.emplace_back(sums.begin() + static_cast<long>(first * PER_BEAT),
                        sums.begin() + static_cast<long>((first + grid.beatsPerBlock) * PER_BEAT));
  }
  return blocks;
}

std::vector<std::vector<double>> blockSimilarity(const std::vector<std::vector<double>>& features) {
  const std::size_t n = features.size();
  if (n == 0)
    return {};
  std::vector<std::vector<double>> centred = features;
  const std::size_t dims = features.front().size();
  double groupEnergy[2] = {0.0, 0.0};  // envelope, chroma
  for (std::size_t d = 0; d < dims; ++d) {
    double mean = 0.0;
    for (const auto& f : features)
      mean += f[d] / static_cast<double>(n);
    for (auto& c : centred) {
      c[d] -= mean;
      groupEnergy[d % PER_BEAT >= MEL_BANDS] += c[d] * c[d];
    }
  }
  // The envelope and the chroma get the same say, whatever their units.
  for (auto& c : centred) {
    for (std::size_t d = 0; d < dims; ++d) {
      const double energy = groupEnergy[d % PER_BEAT >= MEL_BANDS];
      c[d] = energy > 0 ? c[d] / std::sqrt(energy) : 0.0;
    }
  }
  std::vector<std::vector<double>> similarity(n, std::vector<double>(n, 1.0));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      double dot = 0.0, a = 0.0, b = 0.0;
      for (std::size_t d = 0; d < dims; ++d) {
        dot += centred[i][d] * centred[j][d];
        a += centred[i][d] * centred[i][d];
        b += centred[j][d] * centred[j][d];
      }
      // Two blocks that are both exactly the song's mean are the same block.
      const double s = a > 0 && b > 0 ? dot / std::sqrt(a * b) : (a == b ? 1.0 : 0.0);
      similarity[i][j] = similarity[j][i] = s;
    }
  }
  return similarity;
}

int distinctBlocks(const std::vector<std::vector<double>>& similarity) {
  int distinct = 0;
  for (std::size_t i = 0; i < similarity.size(); ++i) {
    bool copied = false;
    for (std::size_t j = 0; j < similarity.size() && !copied; ++j)
      copied = j != i && similarity[i][j] >= NEAR_COPY_SIMILARITY;
    distinct += !copied;
  }
  return distinct;
}

}  // namespace song_blocks
