// Four double lanes for loops whose lanes are independent sums: with the
// lanes compiled for AVX2 (and never FMA, whose single rounding would differ
// from a separate product and sum) each lane gives the bits of the scalar
// loop it replaces.
#pragma once

namespace zq::ml::linalg {

// Read and written in place at any 8-byte alignment.
using Lane4 = double __attribute__((vector_size(32), aligned(8), may_alias));

inline Lane4* lanes(double* p) { return reinterpret_cast<Lane4*>(p); }
inline const Lane4* lanes(const double* p) { return reinterpret_cast<const Lane4*>(p); }

}  // namespace zq::ml::linalg
