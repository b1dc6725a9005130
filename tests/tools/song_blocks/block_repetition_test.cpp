// The block measure on made-up songs: one letter a block of four bars, the same letter the same
// sound, so the near-copies are known.
#include "tools/song_blocks/block_repetition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace song_blocks {
namespace {

constexpr int RATE = 44100;
constexpr double TEMPO = 240.0;  // a beat of 0.25 s keeps the made-up songs short

// Each beat of block `letter` sounds a tone whose pitch walks that letter's own arpeggio, and a
// noise hit on the beats its rhythm marks. (A last frame reaches into the next block, so equal
// blocks are nearly, not exactly, parallel.)
std::vector<float> song(const std::string& letters) {
  const int beatFrames = static_cast<int>(RATE * 60.0 / TEMPO);
  std::vector<float> out;
  for (char letter : letters) {
    const int k = letter - 'A';
    uint32_t noise = 12345u + static_cast<uint32_t>(k);
    for (int beat = 0; beat < 16; ++beat) {
      static constexpr int STEPS[] = {0, 4, 7, 11, 14, 9, 5, 2};
      const double hz = 110.0 * std::pow(2.0, (3 * k + STEPS[(beat + k) % 8]) / 12.0);
      const bool hit = ((beat * (k + 1)) % 3) == 0;
      for (int i = 0; i < beatFrames; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const double t = static_cast<double>(i) / RATE;
        const double n =
            hit ? (static_cast<double>(noise >> 9) / 4194304.0 - 1.0) * std::exp(-t / 0.03) : 0.0;
        out.push_back(
            static_cast<float>(0.3 * std::sin(2.0 * 3.14159265358979 * hz * t) + 0.3 * n));
      }
    }
  }
  return out;
}

TEST(tools_song_blocks, BlocksAreFourBarsOfTheMeter) {
  const BlockGrid waltz = fourBarBlocks(0.25, 150, 3, 118);
  EXPECT_EQ(waltz.beatsPerBlock, 12);
  EXPECT_EQ(waltz.count, 29);
  EXPECT_DOUBLE_EQ(waltz.beatSeconds, 0.4);
  EXPECT_EQ(fourBarBlocks(0.0, 120, 4, 72).count, 18);
}

TEST(tools_song_blocks, NearCopiesAreFoundWhereverTheyAre) {
  const struct {
    const char* blocks;
    int distinct;
  } cases[] = {{"ABCD", 4}, {"AABB", 0}, {"ABAC", 2}, {"AAAB", 1}, {"ABCDBE", 4}};
  for (const auto& c : cases) {
    const std::string letters = c.blocks;
    const BlockGrid grid = fourBarBlocks(0.0, TEMPO, 4, 4 * static_cast<int>(letters.size()));
    const auto similarity = blockSimilarity(blockFeatures(song(letters), RATE, grid));
    ASSERT_EQ(similarity.size(), letters.size());
    EXPECT_EQ(distinctBlocks(similarity), c.distinct) << c.blocks;
    for (std::size_t i = 0; i < letters.size(); ++i) {
      for (std::size_t j = 0; j < letters.size(); ++j) {
        if (letters[i] == letters[j]) {
          EXPECT_NEAR(similarity[i][j], 1.0, 1e-3) << c.blocks << " " << i << "," << j;
        }
      }
    }
  }
}

}  // namespace
}  // namespace song_blocks
