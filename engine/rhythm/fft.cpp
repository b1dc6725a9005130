#include "engine/rhythm/fft.h"

#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/rhythm/wide_vectors.h"

namespace engine::rhythm {
namespace {

int log2Of(int n) {
  int bits = 0;
  while ((1 << bits) < n)
    ++bits;
  return bits;
}

// The first pass (the gather) is radix-4 when the half-size transform has an even number of
// radix-2 stages, radix-2 otherwise; every later pass is radix-4, the next one of quarter
// secondQuarter().
bool radix4First(int half) {
  return log2Of(half) % 2 == 0;
}
int secondQuarter(int half) {
  return radix4First(half) ? 4 : 2;
}

// One radix-4 butterfly column over four sub-transforms of q points that sit in bit-reversed
// order (offsets 0, q, 2q, 3q hold the residues 0, 2, 1, 3), combined in place. The quarters
// never overlap; saying so (__restrict) lets the compiler vectorise the column. Not built wider
// (wide_vectors.h): the early passes' columns are shorter than eight lanes, and it measured slower.
struct Column {
  float* __restrict r0;
  float* __restrict i0;
  float* __restrict r1;
  float* __restrict i1;
  float* __restrict r2;
  float* __restrict i2;
  float* __restrict r3;
  float* __restrict i3;
};

void butterflies(Column c, const float* __restrict w, int q) {
  const float* __restrict w1r = w;
  const float* __restrict w1i = w + q;
  const float* __restrict w2r = w + 2 * q;
  const float* __restrict w2i = w + 3 * q;
  const float* __restrict w3r = w + 4 * q;
  const float* __restrict w3i = w + 5 * q;
  for (int k = 0; k < q; ++k) {
    const float t1r = w1r[k] * c.r2[k] - w1i[k] * c.i2[k];
    const float t1i = w1r[k] * c.i2[k] + w1i[k] * c.r2[k];
    const float t2r = w2r[k] * c.r1[k] - w2i[k] * c.i1[k];
    const float t2i = w2r[k] * c.i1[k] + w2i[k] * c.r1[k];
    const float t3r = w3r[k] * c.r3[k] - w3i[k] * c.i3[k];
    const float t3i = w3r[k] * c.i3[k] + w3i[k] * c.r3[k];
    const float s0r = c.r0[k] + t2r, s0i = c.i0[k] + t2i;
    const float s1r = c.r0[k] - t2r, s1i = c.i0[k] - t2i;
    const float s2r = t1r + t3r, s2i = t1i + t3i;
    const float s3r = t1r - t3r, s3i = t1i - t3i;
    c.r0[k] = s0r + s2r;
    c.i0[k] = s0i + s2i;
    c.r2[k] = s0r - s2r;
    c.i2[k] = s0i - s2i;
    c.r1[k] = s1r + s3i;  // s1 − i·s3
    c.i1[k] = s1i - s3r;
    c.r3[k] = s1r - s3i;  // s1 + i·s3
    c.i3[k] = s1i + s3r;
  }
}

// Bins 1 … half − 1 of the real transform's power from the complex one's bins k and half − k.
WIDE_VECTORS void splitPower(const float* __restrict re, const float* __restrict im,
                             const float* __restrict postRe, const float* __restrict postIm,
                             int half, float* __restrict out) {
  for (int k = 1; k < half; ++k) {
    const float zr = re[k], zi = im[k];
    const float wr = re[half - k], wi = -im[half - k];
    const float er = 0.5f * (zr + wr), ei = 0.5f * (zi + wi);
    const float or_ = 0.5f * (zi - wi), oi = -0.5f * (zr - wr);
    const float xr = er + postRe[k] * or_ - postIm[k] * oi;
    const float xi = ei + postRe[k] * oi + postIm[k] * or_;
    out[k] = xr * xr + xi * xi;
  }
}

}  // namespace

RealFft::RealFft(int size) : n_(size) {
  assert(size >= 4 && (size & (size - 1)) == 0);
  const int half = size / 2;
  for (int q = secondQuarter(half); 4 * q <= half; q *= 4) {
    for (int j = 1; j <= 3; ++j) {
      for (int part = 0; part < 2; ++part) {
        for (int k = 0; k < q; ++k) {
          const double angle = -2 * std::numbers::pi * j * k / (4 * q);
          twiddles_.push_back(static_cast<float>(part == 0 ? std::cos(angle) : std::sin(angle)));
        }
      }
    }
  }
  for (int k = 0; k < half; ++k) {
    const double angle = -2 * std::numbers::pi * k / size;
    postRe_.push_back(static_cast<float>(std::cos(angle)));
    postIm_.push_back(static_cast<float>(std::sin(angle)));
  }
  const int bits = log2Of(half);
  source_.resize(half);
  for (int i = 0; i < half; ++i) {
    int r = 0;
    for (int b = 0; b < bits; ++b)
      r |= ((i >> b) & 1) << (bits - 1 - b);
    source_[i] = 2 * r;
  }
  re_.resize(half);
  im_.resize(half);
}

// Reads the input in bit-reversed order straight into the first pass, whose twiddles are
// 1 and −i only: no separate copy or permutation.
void RealFft::gatherFirstPass(const float* input) {
  const int m = static_cast<int>(re_.size());
  float* re = re_.data();
  float* im = im_.data();
  const int* source = source_.data();
  // Points s + 1, s + 2, s + 3 of a group (s a multiple of the group's size) differ from s in
  // their low bits, which reverse to the high ones: their inputs sit m, m/2 and 3m/2 floats on
  // from point s's, so one table read serves the group.
  if (!radix4First(m)) {
    for (int s = 0; s < m; s += 2) {
      const float* p0 = input + source[s];
      const float ar = p0[0], ai = p0[1];
      const float br = p0[m], bi = p0[m + 1];
      re[s] = ar + br;
      im[s] = ai + bi;
      re[s + 1] = ar - br;
      im[s + 1] = ai - bi;
    }
    return;
  }
  for (int s = 0; s < m; s += 4) {
    const float* p0 = input + source[s];
    const float* p1 = p0 + m;
    const float* p2 = p0 + m / 2;
    const float* p3 = p0 + 3 * m / 2;
    const float s0r = p0[0] + p1[0], s0i = p0[1] + p1[1];
    const float s1r = p0[0] - p1[0], s1i = p0[1] - p1[1];
    const float s2r = p2[0] + p3[0], s2i = p2[1] + p3[1];
    const float s3r = p2[0] - p3[0], s3i = p2[1] - p3[1];
    re[s] = s0r + s2r;
    im[s] = s0i + s2i;
    re[s + 2] = s0r - s2r;
    im[s + 2] = s0i - s2i;
    re[s + 1] = s1r + s3i;
    im[s + 1] = s1i - s3r;
    re[s + 3] = s1r - s3i;
    im[s + 3] = s1i + s3r;
  }
}

// The size/2 complex transform of the input's (even, odd) sample pairs.
void RealFft::complexFft(const float* input) {
  gatherFirstPass(input);
  const int m = static_cast<int>(re_.size());
  float* re = re_.data();
  float* im = im_.data();
  const float* w = twiddles_.data();
  for (int q = secondQuarter(m); 4 * q <= m; q *= 4) {
    for (int start = 0; start < m; start += 4 * q) {
      float* r = re + start;
      float* i = im + start;
      butterflies({r, i, r + q, i + q, r + 2 * q, i + 2 * q, r + 3 * q, i + 3 * q}, w, q);
    }
    w += 6 * q;
  }
}

// Packs even and odd samples as one complex signal of half the size, then separates them:
// X_k = E_k + e^(-2πik/size) O_k, with E and O read from bins k and half − k.
void RealFft::power(const float* input, std::vector<float>& out) {
  const int half = n_ / 2;
  complexFft(input);
  out.resize(half + 1);
  out[0] = (re_[0] + im_[0]) * (re_[0] + im_[0]);
  out[half] = (re_[0] - im_[0]) * (re_[0] - im_[0]);
  splitPower(re_.data(), im_.data(), postRe_.data(), postIm_.data(), half, out.data());
}

}  // namespace engine::rhythm
