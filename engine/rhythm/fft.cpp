#include "engine/rhythm/fft.h"

#include <cassert>
#include <numbers>

namespace engine::rhythm {

RealFft::RealFft(int size) : n_(size) {
  assert(size >= 4 && (size & (size - 1)) == 0);
  const int half = size / 2;
  twiddles_.resize(half / 2);
  for (int k = 0; k < half / 2; ++k)
    twiddles_[k] = std::polar(1.0f, static_cast<float>(-2 * std::numbers::pi * k / half));
  post_.resize(half);
  for (int k = 0; k < half; ++k)
    post_[k] = std::polar(1.0f, static_cast<float>(-2 * std::numbers::pi * k / size));
  reversed_.resize(half);
  int bits = 0;
  while ((1 << bits) < half)
    ++bits;
  for (int i = 0; i < half; ++i) {
    int r = 0;
    for (int b = 0; b < bits; ++b)
      r |= ((i >> b) & 1) << (bits - 1 - b);
    reversed_[i] = r;
  }
  work_.resize(half);
}

void RealFft::complexFft(std::vector<std::complex<float>>& a) const {
  const int m = static_cast<int>(a.size());
  for (int i = 0; i < m; ++i) {
    if (i < reversed_[i])
      std::swap(a[i], a[reversed_[i]]);
  }
  for (int len = 2; len <= m; len <<= 1) {
    const int stride = m / len;
    for (int start = 0; start < m; start += len) {
      for (int k = 0; k < len / 2; ++k) {
        const std::complex<float> t = twiddles_[k * stride] * a[start + k + len / 2];
        a[start + k + len / 2] = a[start + k] - t;
        a[start + k] += t;
      }
    }
  }
}

// Packs even and odd samples as one complex signal of half the size, then separates them.
void RealFft::power(const float* input, std::vector<float>& out) {
  const int half = n_ / 2;
  for (int i = 0; i < half; ++i)
    work_[i] = {input[2 * i], input[2 * i + 1]};
  complexFft(work_);
  out.resize(half + 1);
  out[0] = (work_[0].real() + work_[0].imag()) * (work_[0].real() + work_[0].imag());
  out[half] = (work_[0].real() - work_[0].imag()) * (work_[0].real() - work_[0].imag());
  for (int k = 1; k < half; ++k) {
    const std::complex<float> z = work_[k];
    const std::complex<float> w = std::conj(work_[half - k]);
    const std::complex<float> even = 0.5f * (z + w);
    const std::complex<float> odd = std::complex<float>(0, -0.5f) * (z - w);
    out[k] = std::norm(even + post_[k] * odd);
  }
}

}  // namespace engine::rhythm
