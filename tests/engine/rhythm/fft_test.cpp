// The real FFT against a direct DFT: every bin's power, for the smallest size, a middle one and
// the analysis's own.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/rhythm/fft.h"

namespace engine::rhythm {
namespace {

// Sums every sample for every bin in double precision, slow but simple enough to serve as the
// reference. Real input has a mirrored upper half, so only bins 0 to n/2 are kept: 5 bins for 8
// samples.
std::vector<double> directPower(const std::vector<float>& x) {
  const int n = static_cast<int>(x.size());
  std::vector<double> out(n / 2 + 1);
  for (int k = 0; k <= n / 2; ++k) {
    double re = 0, im = 0;
    for (int t = 0; t < n; ++t) {
      re += x[t] * std::cos(2 * std::numbers::pi * k * t / n);
      im -= x[t] * std::sin(2 * std::numbers::pi * k * t / n);
    }
    out[k] = re * re + im * im;
  }
  return out;
}

class FftTest : public testing::TestWithParam<int> {};

TEST_P(FftTest, PowerMatchesADirectTransform) {
  const int n = GetParam();
  // Seeding with the size gives each case the same samples on every run, so a failure can be
  // repeated.
  std::mt19937 rng(static_cast<unsigned>(n));
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<float> x(n);
  for (float& v : x)
    v = u(rng);
  RealFft fft(n);
  std::vector<float> power;
  fft.power(x.data(), power);
  const std::vector<double> expected = directPower(x);
  ASSERT_EQ(power.size(), expected.size());
  // The tolerance grows with the bin's power but never falls below 0.001, so bins near zero are
  // not held to a vanishing error; at a power of 999 it is 1.
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_NEAR(power[k], expected[k], 1e-3 * (1 + expected[k])) << "bin " << k;
}

INSTANTIATE_TEST_SUITE_P(Sizes, FftTest, testing::Values(4, 8, 64, 2048));

}  // namespace
}  // namespace engine::rhythm
