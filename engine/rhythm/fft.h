// A real-input FFT of a fixed power-of-two size, with its tables computed once. The half-size
// complex transform runs in radix-4 passes (half the passes over memory of radix-2); real and
// imaginary parts live in separate arrays and each pass reads its twiddles in order, so the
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
  void gatherFirstPass(const float* input);
  void complexFft(const float* input);

  int n_;
  // Per radix-4 pass of quarter q (after the first): the twiddles e^(-2πi·jk/4q), k < q, for
  // j = 1, 2, 3, as six runs of q floats (re1, im1, re2, im2, re3, im3), one pass after another.
  std::vector<float> twiddles_;
  // Splits the complex transform into the real one: e^(-2πik/size).
  std::vector<float> postRe_, postIm_;
  // Where each complex point's input pair starts: 2 × its bit-reversed index.
  std::vector<int> source_;
  std::vector<float> re_, im_;
};

}  // namespace engine::rhythm
