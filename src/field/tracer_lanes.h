// The potentials of several pixels at once, one pixel to a vector lane.
// Each lane adds its terms in table order, and square root and division
// are correctly rounded in every lane, so each result has the very bits
// that PotentialAt gives.
#pragma once
#include <cmath>
#include <cstdint>
#include <utility>

#include "field/charge_table.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// The two-wide lanes are written with SSE2's intrinsics, which WebAssembly's
// 128-bit vectors carry too (f64x2: the same correctly rounded arithmetic);
// the four-wide ones need an x86 processor that has AVX.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define KALVERO_AVX_LANES 1
#endif

// At most this many pixels at once: the neighbours of a pixel.
constexpr int MostPixelsAtOnce = 8;

// The table's charges as doubles, ready to be broadcast into lanes.
struct FieldLanes {
  int count;
  double x[MaxCharges];
  double y[MaxCharges];
  double q[MaxCharges];
};

// Takes the charges of ChargeTable as they are now.
void LoadFieldLanes(FieldLanes& field);

enum class LaneSet : uint8_t { Scalar, Sse2, Avx };

// Every lane set this processor runs, the widest last, so that each can
// be checked against PotentialAt; returns how many were written.
int RunnableLaneSets(LaneSet out[3]);
LaneSet WidestLaneSet();

// Pixels given as offsets from one pixel, in lane order. Lanes past count
// are computed for nothing, on the pixel itself.
struct LaneOffsets {
  int count;
  int dx[MostPixelsAtOnce];
  int dy[MostPixelsAtOnce];
};

// out[k] = the potential at (x + dx[k], y + dy[k]) for k < count. The
// coordinates are whole numbers within 2^25 of the origin, where every
// square and sum of squares is exact in double. A pixel on a charge comes
// out infinite or NaN.
struct ScalarLanes {
  template <LaneOffsets P>
  static inline void Potentials(const FieldLanes& f, double x, double y, double* out) {
    for (int k = 0; k < P.count; ++k) {
      double sum = 0.0;
      for (int i = 0; i < f.count; ++i) {
        double dx = (x + P.dx[k]) - f.x[i], dy = (y + P.dy[k]) - f.y[i];
        sum += f.q[i] / std::sqrt(dx * dx + dy * dy);
      }
      out[k] = sum;
    }
  }
};

#if defined(__SSE2__)
struct Sse2Lanes {
  static constexpr int Width = 2;

  template <int Lane>
  static inline double LaneOf(__m128d v) {
    if constexpr (Lane == 0) return _mm_cvtsd_f64(v);
    else return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
  }

  template <LaneOffsets P, size_t... K>
  static inline void Extract(const __m128d* s, double* out, std::index_sequence<K...>) {
    ((out[K] = LaneOf<K % Width>(s[K / Width])), ...);
  }

  template <LaneOffsets P>
  static inline void Potentials(const FieldLanes& f, double x, double y, double* out) {
    constexpr int registers = (P.count + Width - 1) / Width;
    if constexpr (registers == 0) return;
    else {
      __m128d px[registers], py[registers], s[registers];
#pragma GCC unroll 4
      for (int r = 0; r < registers; ++r) {
        px[r] = _mm_add_pd(_mm_set1_pd(x), _mm_set_pd(P.dx[2 * r + 1], P.dx[2 * r]));
        py[r] = _mm_add_pd(_mm_set1_pd(y), _mm_set_pd(P.dy[2 * r + 1], P.dy[2 * r]));
        s[r] = _mm_setzero_pd();
      }
      for (int i = 0; i < f.count; ++i) {
        __m128d cx = _mm_set1_pd(f.x[i]), cy = _mm_set1_pd(f.y[i]), q = _mm_set1_pd(f.q[i]);
#pragma GCC unroll 4
        for (int r = 0; r < registers; ++r) {
          __m128d dx = _mm_sub_pd(px[r], cx), dy = _mm_sub_pd(py[r], cy);
          __m128d r2 = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
          s[r] = _mm_add_pd(s[r], _mm_div_pd(q, _mm_sqrt_pd(r2)));
        }
      }
      Extract<P>(s, out, std::make_index_sequence<P.count>{});
    }
  }
};

#endif

#if defined(KALVERO_AVX_LANES)
// Not inlined into code built for the baseline processor: every function
// that uses these carries the same target.
struct AvxLanes {
  static constexpr int Width = 4;

  template <int Lane>
  __attribute__((target("avx"))) static inline double LaneOf(__m256d v) {
    __m128d half = Lane < 2 ? _mm256_castpd256_pd128(v) : _mm256_extractf128_pd(v, 1);
    if constexpr (Lane % 2 == 0) return _mm_cvtsd_f64(half);
    else return _mm_cvtsd_f64(_mm_unpackhi_pd(half, half));
  }

  template <LaneOffsets P, size_t... K>
  __attribute__((target("avx"))) static inline void Extract(const __m256d* s, double* out,
                                                          std::index_sequence<K...>) {
    ((out[K] = LaneOf<K % Width>(s[K / Width])), ...);
  }

  template <LaneOffsets P>
  __attribute__((target("avx"))) static inline void Potentials(const FieldLanes& f, double x, double y,
                                                             double* out) {
    constexpr int registers = (P.count + Width - 1) / Width;
    if constexpr (registers == 0) return;
    else {
      __m256d px[registers], py[registers], s[registers];
#pragma GCC unroll 2
      for (int r = 0; r < registers; ++r) {
        px[r] = _mm256_add_pd(_mm256_set1_pd(x),
                              _mm256_set_pd(P.dx[4 * r + 3], P.dx[4 * r + 2], P.dx[4 * r + 1], P.dx[4 * r]));
        py[r] = _mm256_add_pd(_mm256_set1_pd(y),
                              _mm256_set_pd(P.dy[4 * r + 3], P.dy[4 * r + 2], P.dy[4 * r + 1], P.dy[4 * r]));
        s[r] = _mm256_setzero_pd();
      }
      for (int i = 0; i < f.count; ++i) {
        __m256d cx = _mm256_broadcast_sd(f.x + i), cy = _mm256_broadcast_sd(f.y + i);
        __m256d q = _mm256_broadcast_sd(f.q + i);
#pragma GCC unroll 2
        for (int r = 0; r < registers; ++r) {
          __m256d dx = _mm256_sub_pd(px[r], cx), dy = _mm256_sub_pd(py[r], cy);
          __m256d r2 = _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
          s[r] = _mm256_add_pd(s[r], _mm256_div_pd(q, _mm256_sqrt_pd(r2)));
        }
      }
      Extract<P>(s, out, std::make_index_sequence<P.count>{});
    }
  }
};
#endif
