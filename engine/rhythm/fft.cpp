#include "engine/rhythm/fft.h"

#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine::rhythm {

RealFft::RealFft(int size) : n_(size) {
  assert(size >= 4 && (size & (size - 1)) == 0);
  const int half = size / 2;
  for (int len = 2; len <= half; len <<= 1) {
    for (int k = 0; k < len / 2; ++k) {
      const double angle = -2 * std::numbers::pi * k / len;
      twiddleRe_.push_back(static_cast<float>(std::cos(angle)));
      twiddleIm_.push_back(static_cast<float>(std::sin(angle)));
    }
  }
  for (int k = 0; k < half; ++k) {
    const double angle = -2 * std::numbers::pi * k / size;
    postRe_.push_back(static_cast<float>(std::cos(angle)));
    postIm_.push_back(static_cast<float>(std::sin(angle)));
  }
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
  re_.resize(half);
  im_.resize(half);
}

void RealFft::complexFft() {
  const int m = static_cast<int>(re_.size());
  float* re = re_.data();
  float* im = im_.data();
  for (int i = 0; i < m; ++i) {
    if (i < reversed_[i]) {
      std::swap(re[i], re[reversed_[i]]);
      std::swap(im[i], im[reversed_[i]]);
    }
  }
  // The first two stages have twiddles 1 and -i only: one pass over blocks of four.
  for (int s = 0; s + 3 < m; s += 4) {
    const float r0 = re[s] + re[s + 1], i0 = im[s] + im[s + 1];
    const float r1 = re[s] - re[s + 1], i1 = im[s] - im[s + 1];
    const float r2 = re[s + 2] + re[s + 3], i2 = im[s + 2] + im[s + 3];
    const float r3 = re[s + 2] - re[s + 3], i3 = im[s + 2] - im[s + 3];
    re[s] = r0 + r2;
    im[s] = i0 + i2;
    re[s + 2] = r0 - r2;
    im[s + 2] = i0 - i2;
    re[s + 1] = r1 + i3;  // r1 + (-i)(r3 + i·i3)
    im[s + 1] = i1 - r3;
    re[s + 3] = r1 - i3;
    im[s + 3] = i1 + r3;
  }
  const float* wr = twiddleRe_.data() + (m >= 4 ? 3 : 0);
  const float* wi = twiddleIm_.data() + (m >= 4 ? 3 : 0);
  for (int len = m >= 4 ? 8 : 2; len <= m; len <<= 1) {
    const int h = len / 2;
    for (int start = 0; start < m; start += len) {
      float* ar = re + start;
      float* ai = im + start;
      float* br = ar + h;
      float* bi = ai + h;
      for (int k = 0; k < h; ++k) {
        const float tr = wr[k] * br[k] - wi[k] * bi[k];
        const float ti = wr[k] * bi[k] + wi[k] * br[k];
        br[k] = ar[k] - tr;
        bi[k] = ai[k] - ti;
        ar[k] += tr;
        ai[k] += ti;
      }
    }
    wr += h;
    wi += h;
  }
}

// Packs even and odd samples as one complex signal of half the size, then separates them:
// X_k = E_k + e^(-2πik/size) O_k, with E and O read from bins k and half − k.
void RealFft::power(const float* input, std::vector<float>& out) {
  const int half = n_ / 2;
  for (int i = 0; i < half; ++i) {
    re_[i] = input[2 * i];
    im_[i] = input[2 * i + 1];
  }
  complexFft();
  out.resize(half + 1);
  out[0] = (re_[0] + im_[0]) * (re_[0] + im_[0]);
  out[half] = (re_[0] - im_[0]) * (re_[0] - im_[0]);
  for (int k = 1; k < half; ++k) {
    const float zr = re_[k], zi = im_[k];
    const float wr = re_[half - k], wi = -im_[half - k];
    const float er = 0.5f * (zr + wr), ei = 0.5f * (zi + wi);
    const float or_ = 0.5f * (zi - wi), oi = -0.5f * (zr - wr);
    const float xr = er + postRe_[k] * or_ - postIm_[k] * oi;
    const float xi = ei + postRe_[k] * oi + postIm_[k] * or_;
    out[k] = xr * xr + xi * xi;
  }
}

}  // namespace engine::rhythm
