// A real-input FFT of a fixed power-of-two size, with its tables computed once. Real and
// imaginary parts live in separate arrays and each stage reads its twiddles in order, so the
// butterflies vectorise.
#pragma once

#include <vector>

namespace engine::rhythm {

class RealFft {
 public:
  /// `size` must be a power of two, at least 4.
  explicit RealFft(int size);
  int size() const { return n_; }
  /// Power |X_k|² of bins 0 … size/2 of `input` (size samples).
  void power(const float* input, std::vector<float>& out);

 private:
  void complexFft();

  int n_;
  // The size/2 complex transform: per stage of length len, the twiddles e^(-2πik/len),
  // k < len/2, one stage after another.
  std::vector<float> twiddleRe_, twiddleIm_;
  // Splits the complex transform into the real one: e^(-2πik/size).
  std::vector<float> postRe_, postIm_;
  std::vector<int> reversed_;
  std::vector<float> re_, im_;
};

}  // namespace engine::rhythm
