/*
 * Produces a repeatable sequence from one 64-bit state. Draws of floats and integers go through
 * next(), which advances that state, so the order of calls decides what each caller gets.
 */
#include "engine/core/random.h"

namespace engine {

Random::Random(std::uint64_t seed) {
  this->seed(seed);
}

void Random::seed(std::uint64_t seed) {
  state_ = seed + 0x9e3779b97f4a7c15ull;
  next();
}

std::uint32_t Random::next() {
  // PCG-XSH-RR: small, fast and identical everywhere.
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ull + 1442695040888963407ull;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // With rot 0 an unmasked left shift would be by 32, undefined for a 32-bit value; the mask makes
  // it 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min)
    return min;
  // The subtraction is done in 64 bits because a span such as INT_MIN to INT_MAX overflows int.
  // For range(3, 7) the span is 4, so results run from 3 to 6.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(next() % span));
}

float Random::value() {
  return static_cast<float>(next()) / 4294967295.0f;
}

float Random::range(float min, float max) {
  return min + (max - min) * value();
}

Random& random() {
  static Random generator;
  return generator;
}

}  // namespace engine
