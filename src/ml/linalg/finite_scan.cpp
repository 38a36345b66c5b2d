#include "ml/linalg/finite_scan.hpp"

#include "ml/linalg/parallel.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zq::ml::linalg {

namespace {

constexpr std::uint64_t kExponent = 0x7FF0000000000000ull;
constexpr std::uint64_t kMagnitude = 0x7FFFFFFFFFFFFFFFull;
constexpr std::uint64_t kExponentOne = 0x0010000000000000ull;
constexpr std::size_t kBlock = std::size_t{1} << 16;  // 512 KB of doubles per task

// Bit 63 of the result is set when some value is of the kind: for Any, an
// all-ones exponent carries into bit 63 when one is added to it; for
// Infinity, magnitude ^ infinity is zero exactly for the infinities, and
// zero minus one is the only difference that reaches bit 63. Additions and
// masks only, so the loop vectorises without a branch per value.
[[gnu::target_clones("avx2", "default")]] std::uint64_t marks(const double* values, std::size_t n, bool infinity_only) {
  std::uint64_t acc = 0;
  if (infinity_only) {
    for (std::size_t i = 0; i < n; ++i) {
      std::uint64_t u;
      std::memcpy(&u, values + i, sizeof u);
      acc |= ((u & kMagnitude) ^ kExponent) - 1;
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      std::uint64_t u;
      std::memcpy(&u, values + i, sizeof u);
      acc |= (u & kExponent) + kExponentOne;
    }
  }
  return acc >> 63;
}

bool is_kind(double v, NonFinite kind) { return kind == NonFinite::Any ? !std::isfinite(v) : std::isinf(v); }

}  // namespace

bool block_is_finite(const double* values, std::size_t n, NonFinite kind) {
  return marks(values, n, kind == NonFinite::Infinity) == 0;
}

std::size_t first_non_finite(std::span<const double> values, NonFinite kind) {
  const std::size_t n = values.size();
  std::size_t from = 0;
  if (n <= 2 * kBlock) {
    if (block_is_finite(values.data(), n, kind)) return n;
  } else {
    const std::vector<char> clean = map_blocks<char>(n, kBlock, [&](std::size_t begin, std::size_t end) {
      return static_cast<char>(block_is_finite(values.data() + begin, end - begin, kind));
    });
    std::size_t b = 0;
    while (b < clean.size() && clean[b]) ++b;
    if (b == clean.size()) return n;
    from = b * kBlock;
  }
  for (std::size_t i = from; i < n; ++i)
    if (is_kind(values[i], kind)) return i;
  return n;
}

}  // namespace zq::ml::linalg
