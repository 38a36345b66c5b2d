// The reproducible sideways jitter of dot styles: one xorshift step per dot,
// its top 53 bits as a fraction in [0, 1).
#pragma once
#include <cstdint>

#include "ml/linalg/random.hpp"

namespace zq::plot {

inline double jitter_unit(uint64_t& state) {
  ml::linalg::xorshift_step(state);
  return static_cast<double>(state >> 11) * 0x1p-53;
}

}  // namespace zq::plot
