// Seedable pseudo-random numbers with the same sequence on every platform and compiler.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed);

  void seed(std::uint64_t seed);
  /// An integer in [min, maxExclusive); min when the range is empty.
  int range(int min, int maxExclusive);
  /// A float in [min, max], both ends possible.
  float range(float min, float max);
  /// A float in [0, 1].
  float value();
  std::uint32_t next();

 private:
  std::uint64_t state_ = 0;
};

/// The engine-wide generator the game draws from.
Random& random();

}  // namespace engine
