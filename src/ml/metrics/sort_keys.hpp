// Order-preserving integer keys for doubles and a stable LSD radix sort over
// them: the curves and the sparse contingency table sort 10^6 keys, where a
// comparison sort is several times slower.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace zq::ml::metrics::detail {

// Ascending double order as unsigned order: positive values get the sign bit
// set, negative ones are inverted. -0.0 sorts just below +0.0; NaNs sort
// beyond the infinities of their sign, so the sort never fails on them.
inline uint64_t ascending_key(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
}

// Sorts `items` by `key(item)` ascending, stable. `scratch` is reused.
template <class T, class KeyFn>
void radix_sort(std::vector<T>& items, std::vector<T>& scratch, KeyFn key) {
  const size_t n = items.size();
  if (n < 2) return;
  scratch.resize(n);
  std::vector<uint32_t> counts(1u << 16);
  T* src = items.data();
  T* dst = scratch.data();
  for (int shift = 0; shift < 64; shift += 16) {
    std::fill(counts.begin(), counts.end(), 0u);
    for (size_t i = 0; i < n; ++i) ++counts[(key(src[i]) >> shift) & 0xFFFF];
    // A digit every key shares changes nothing: skip the pass.
    if (counts[(key(src[0]) >> shift) & 0xFFFF] == n) continue;
    uint32_t sum = 0;
    for (uint32_t& c : counts) {
      uint32_t here = c;
      c = sum;
      sum += here;
    }
    for (size_t i = 0; i < n; ++i) dst[counts[(key(src[i]) >> shift) & 0xFFFF]++] = src[i];
    std::swap(src, dst);
  }
  if (src != items.data()) std::memcpy(items.data(), src, n * sizeof(T));
}

}  // namespace zq::ml::metrics::detail
