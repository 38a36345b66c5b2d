#include "ml/neighbors/scan_bounds.hpp"

#include <cmath>
#include <limits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZQ_SCAN_BOUNDS 1
#endif

namespace zq::ml::neighbors {

namespace {

// Values beyond this are not converted: with at most 2^16 features no
// single-precision product or sum can overflow.
constexpr double kMaxConvertible = 1e15;
// Below this bound the exact sums may underflow: no row is dropped.
constexpr double kSmallestBound = 1e-200;
constexpr double kUnitF = 0x1p-24;   // unit roundoff of single precision
constexpr double kUnitD = 0x1p-53;   // and of double precision
// Absolute conversion error of values in the subnormal single range, per row.
constexpr double kTinyError = 1e-37;

bool convertible(const double* v, std::size_t d, float* out, double& norm, double& norm_f2) {
  double s = 0.0, sf = 0.0;
  for (std::size_t j = 0; j < d; ++j) {
    if (!(std::fabs(v[j]) <= kMaxConvertible)) return false;  // NaN too
    const float f = static_cast<float>(v[j]);
    out[j] = f;
    s += v[j] * v[j];
    sf += static_cast<double>(f) * static_cast<double>(f);
  }
  norm = std::sqrt(s);
  norm_f2 = sf;
  return true;
}

bool has_avx2_fma() {
#ifdef ZQ_SCAN_BOUNDS
  static const bool yes = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return yes;
#else
  return false;
#endif
}

#ifdef ZQ_SCAN_BOUNDS
// Single-precision dot products of one query with eight rows.
__attribute__((target("avx2,fma"))) void dots8(const float* q, const float* rows, std::size_t d, double* out) {
  __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0, a7 = a0;
  std::size_t j = 0;
  for (; j + 8 <= d; j += 8) {
    const __m256 qv = _mm256_loadu_ps(q + j);
    const float* r = rows + j;
    a0 = _mm256_fmadd_ps(qv, _mm256_loadu_ps(r), a0);
    a1 = _mm256_fmadd_ps(qv, _mm256_loadu_ps(r + d), a1);
    a2 = _mm256_fmadd_ps(qv, _mm256_loadu_ps(r + 2 * d), a2);
    a3 = _mm256_fmadd_ps(qv, _mm256_loadu_ps(r + 3 * d), a3);
    a4 = _mm256_fmadd_ps(qv, _mm256_loadu_ps(r + 4 * d), a4);
    a5 = _mm256_fmadd_ps(qv, _mm256_loadu_ps(r + 5 * d), a5);
    a6 = _mm256_fmadd_ps(qv, _mm256_loadu_ps(r + 6 * d), a6);
    a7 = _mm256_fmadd_ps(qv, _mm256_loadu_ps(r + 7 * d), a7);
  }
  const __m256 h0 = _mm256_hadd_ps(_mm256_hadd_ps(a0, a1), _mm256_hadd_ps(a2, a3));
  const __m256 h1 = _mm256_hadd_ps(_mm256_hadd_ps(a4, a5), _mm256_hadd_ps(a6, a7));
  const __m256 sums = _mm256_add_ps(_mm256_permute2f128_ps(h0, h1, 0x20), _mm256_permute2f128_ps(h0, h1, 0x31));
  _mm256_storeu_pd(out, _mm256_cvtps_pd(_mm256_castps256_ps128(sums)));
  _mm256_storeu_pd(out + 4, _mm256_cvtps_pd(_mm256_extractf128_ps(sums, 1)));
  for (; j < d; ++j)
    for (std::size_t r = 0; r < 8; ++r) out[r] += static_cast<double>(q[j]) * static_cast<double>(rows[r * d + j]);
}
#endif

}  // namespace

ScanBounds scan_bounds_build(const double* values, std::size_t n, std::size_t d) {
  ScanBounds b;
  // The single-precision dot error bound needs d * 2^-24 well below 1.
  if (!has_avx2_fma() || d < kBoundMinFeatures || d > (std::size_t{1} << 16)) return b;
  b.rows.resize(n * d);
  b.norm.resize(n);
  b.norm_f2.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    if (!convertible(values + i * d, d, b.rows.data() + i * d, b.norm[i], b.norm_f2[i])) return ScanBounds{};
  b.usable = true;
  return b;
}

void query_bounds_prepare(const double* query, std::size_t d, QueryBounds& out) {
  out.q.resize(d);
  out.usable = convertible(query, d, out.q.data(), out.norm, out.norm_f2);
}

void rows_within_bound(const ScanBounds& bounds, const QueryBounds& query, std::size_t t0, std::size_t count,
                       std::size_t d, double bound, std::vector<std::uint32_t>& keep) {
  keep.clear();
  if (!(bound >= kSmallestBound) || !(bound < std::numeric_limits<double>::infinity())) {
    for (std::size_t r = 0; r < count; ++r) keep.push_back(static_cast<std::uint32_t>(t0 + r));
    return;
  }
  const double dd = static_cast<double>(d);
  const double gamma = dd * kUnitF / (1.0 - dd * kUnitF);
  // Slack for the single-precision dot, the double sums of squares and the
  // roundings of the expression below.
  const double slack = 2.0 * gamma + (dd + 8.0) * 2.0 * kUnitD;
  // The exact sums may fall short of the true distance by (d + 4) units.
  const double reach = std::sqrt(bound / (1.0 - (2.0 * dd + 8.0) * kUnitD)) * (1.0 + 0x1p-50);
  std::size_t r = 0;
#ifdef ZQ_SCAN_BOUNDS
  double dots[8];
  for (; r + 8 <= count; r += 8) {
    dots8(query.q.data(), bounds.rows.data() + (t0 + r) * d, d, dots);
    for (std::size_t k = 0; k < 8; ++k) {
      const std::size_t row = t0 + r + k;
      const double both = query.norm_f2 + bounds.norm_f2[row];
      // <= |q_f - r_f|^2, single-precision underflow included
      const double lower = both - 2.0 * dots[k] - slack * both - dd * 0x1p-126;
      const double error = 2.0 * kUnitF * (query.norm + bounds.norm[row]) + kTinyError;  // >= |q - q_f| + |r - r_f|
      const double need = (reach + error) * (reach + error) * (1.0 + 0x1p-48);
      if (!(lower >= need)) keep.push_back(static_cast<std::uint32_t>(row));
    }
  }
#endif
  for (; r < count; ++r) keep.push_back(static_cast<std::uint32_t>(t0 + r));
}

}  // namespace zq::ml::neighbors
