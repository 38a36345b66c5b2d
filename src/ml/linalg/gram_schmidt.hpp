// Modified Gram-Schmidt on the columns of a row-major matrix, in place.
#pragma once

#include <cstddef>

namespace zq::ml::linalg {

// Turns the p columns of a (n × p, row-major) into orthonormal columns, one
// after the other: each column loses its projection on every earlier column
// (in order, the projection taken from the column as it stands), then is
// divided by its norm unless that is at most `floor` (a column that depends on
// the earlier ones is left as its small remainder). Every sum runs over the
// rows in order, so the result is that of the textbook column-by-column
// loops to the bit. When r is given (p × p, row-major, zero-filled by the
// caller) it receives the upper-triangular factor.
void orthonormalise_columns(double* a, std::size_t n, std::size_t p, double* r = nullptr, double floor = 1e-15);

}  // namespace zq::ml::linalg
