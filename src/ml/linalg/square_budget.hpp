// Fits that keep d x d matrices (normal equations, Hessians, their per-block
// partial sums) check the width first: a few megabytes of wide rows would
// otherwise ask for terabytes and end the process.
#pragma once

#include <cstddef>

namespace zq::ml::linalg {

// Refuses (InputError naming the width d) a width whose matrices of side
// d + extra (an intercept's row and column), `copies` of them alive at once,
// memory cannot hold.
void require_square_matrices(std::size_t d, std::size_t copies, std::size_t extra = 0);

}  // namespace zq::ml::linalg
