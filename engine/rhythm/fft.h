// A real-input FFT of a fixed power-of-two size, with its tables computed once.
#pragma once

#include <complex>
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
  void complexFft(std::vector<std::complex<float>>& a) const;

  int n_;
  std::vector<std::complex<float>> twiddles_;  // for the size/2 complex transform
  std::vector<std::complex<float>> post_;      // splits it into the real transform
  std::vector<int> reversed_;
  std::vector<std::complex<float>> work_;
};

}  // namespace engine::rhythm
