// The cross products that least squares, ridge, PCA and truncated SVD start
// from, formed as a numerical library forms a covariance: never as
// E[xxᵀ] − E[x]E[x]ᵀ. Rows go in blocks; each block is centred on its own
// mean while in cache (two passes over the block, the second also summing
// what the centring left, so a mean off by its rounding is corrected), and
// blocks are combined by Chan's update. Offsets of 1e9 beside a spread of
// 1e-3 keep every digit the data carry.
//
// The targets of a fit can ride along as extra columns, so one pass gives
// XᵀX, Xᵀy and yᵀy of the same centring. The blocks and the order in which
// they are combined are fixed by the shape alone, so the result does not
// depend on the pool.
#pragma once

#include "ml/linalg/matrix.hpp"

#include <cstddef>
#include <vector>

namespace zq::ml::linalg {

// Columns held one after another (column t at values + t * stride), such as
// the targets of a fit, read beside the rows of X.
struct ExtraColumns {
  const double* values = nullptr;
  std::size_t count = 0;
  std::size_t stride = 0;
};

struct CrossProducts {
  std::size_t rows = 0;
  std::size_t width = 0;          // columns of X, then the extra columns
  bool centred = true;
  std::vector<double> mean;       // width means (zeros when not centred): origin + offset
  std::vector<double> origin;     // a value of each column (its first row's) the means are measured from
  std::vector<double> offset;     // mean − origin, to every digit (x − origin − offset centres exactly)
  std::vector<double> scale;      // the power of two each column was multiplied by (1 unless asked)
  std::vector<double> gram;       // width × width, full: Σ (s ∘ (z − mean)) (s ∘ (z − mean))ᵀ
  std::vector<double> low, high;  // each column's smallest and largest value (NaN never enters)
};

// One pass over the rows. `scale` (width values, powers of two, or empty for
// ones) multiplies each column after centring, exactly.
CrossProducts cross_products(const MatrixView& x, ExtraColumns extra, bool centre,
                             const std::vector<double>& scale = {});

// As cross_products, and again with each column brought near 1 (by a power
// of two) when its values span a range whose squares leave the floating-point
// range (|x| beyond 1e135 or a spread below 1e-135). `uniform` scales every
// column by the same power, which keeps the problem itself unchanged (PCA,
// truncated SVD).
CrossProducts cross_products_in_range(const MatrixView& x, ExtraColumns extra, bool centre, bool uniform);

// The cross products of the rows of a and b together (Chan's update), into a.
void merge_cross_products(CrossProducts& a, const CrossProducts& b);

// The power of two that brings a positive finite `range` into [0.5, 1)
// (1 for 0, infinity or NaN; 2^1023 for subnormal ranges, which it brings
// to at most 1/2): multiplying by it rounds nothing.
double power_of_two_for(double range);

// Whether every column spans a range whose squares stay in range; and the
// powers of two that bring each column's range (or, uniform, the largest
// range) near 1.
bool ranges_in_bounds(const CrossProducts& c);
std::vector<double> range_scales(const CrossProducts& c, bool uniform);

}  // namespace zq::ml::linalg
