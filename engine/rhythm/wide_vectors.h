// WIDE_VECTORS: marks a hot loop's function to be compiled twice on x86-64 desktop builds, once
// for AVX2 and once for the baseline, the loader picking the one the processor runs. Twice the
// lanes per instruction; the sums and products are the same IEEE operations in the same order
// (AVX2 alone brings no fused multiply-add), so every result is bit-identical either way.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define WIDE_VECTORS
#endif
