#include "ml/metrics/moments.hpp"

#include "ml/linalg/parallel.hpp"

#include <algorithm>
#include <cmath>

namespace zq::ml::metrics {

namespace {

// Chan's update of one column: (count_a, mean_a, squares_a) takes in the
// rows of (count_b, mean_b, squares_b).
void chan_merge(double count_a, double& mean_a, double& squares_a, double count_b, double mean_b, double squares_b) {
  const double count = count_a + count_b;
  const double delta = mean_b - mean_a;
  mean_a += delta * (count_b / count);
  squares_a += squares_b + delta * delta * (count_a * count_b / count);
}

// The plain two passes, for a sample that holds NaN or an infinity: its
// figures carry them, as every figure made from such a sample does.
Spread plain_spread(std::span<const double> v) {
  Spread s;
  s.constant = false;
  double sum = 0.0;
  for (double x : v) sum += x;
  s.mean = sum / static_cast<double>(v.size());
  for (double x : v) s.scaled_squares += (x - s.mean) * (x - s.mean);
  return s;
}

// Blocks of at most 256 KB, so that the second pass reads the block from
// cache, and of at most 4,096 rows, so that a narrow matrix still makes
// enough blocks to share out.
constexpr std::size_t kBlockValues = std::size_t{1} << 15;
std::size_t block_rows(std::size_t n_cols) {
  return std::clamp<std::size_t>(kBlockValues / std::max<std::size_t>(n_cols, 1), 64, 4096);
}

// Four rows at a time into four lanes of sums, added together at the end:
// four independent chains of additions where a narrow matrix (one column)
// would otherwise wait on one. body(lane, row) adds one row to one lane.
constexpr std::size_t kLanes = 4;
template <class Body>
void over_rows_in_lanes(std::size_t begin, std::size_t end, Body&& body) {
  std::size_t i = begin;
  for (; i + kLanes <= end; i += kLanes)
    for (std::size_t lane = 0; lane < kLanes; ++lane) body(lane, i + lane);
  for (std::size_t lane = 0; i < end; ++i, ++lane) body(lane, i);
}

// The lanes' sum of column j, in a fixed order.
double lane_sum(const std::vector<double>& lanes, std::size_t d, std::size_t j) {
  return (lanes[j] + lanes[d + j]) + (lanes[2 * d + j] + lanes[3 * d + j]);
}

// The moments of rows [begin, end) about `shift`.
ColumnMoments block_moments(const linalg::MatrixView& x, const std::vector<double>& shift, std::size_t begin,
                            std::size_t end) {
  const std::size_t d = x.n_cols;
  ColumnMoments b;
  b.count = end - begin;
  b.shift = shift;
  b.offset.assign(d, 0.0);
  b.squares.assign(d, 0.0);
  std::vector<double> sums(kLanes * d, 0.0), squares(kLanes * d, 0.0);
  over_rows_in_lanes(begin, end, [&](std::size_t lane, std::size_t i) {
    const double* row = x.row(i);
    double* sum = sums.data() + lane * d;
    for (std::size_t j = 0; j < d; ++j) sum[j] += row[j] - shift[j];
  });
  const double n = static_cast<double>(b.count);
  for (std::size_t j = 0; j < d; ++j) b.offset[j] = lane_sum(sums, d, j) / n;
  std::fill(sums.begin(), sums.end(), 0.0);  // now what the deviations leave
  over_rows_in_lanes(begin, end, [&](std::size_t lane, std::size_t i) {
    const double* row = x.row(i);
    double* left = sums.data() + lane * d;
    double* sq = squares.data() + lane * d;
    for (std::size_t j = 0; j < d; ++j) {
      const double dev = (row[j] - shift[j]) - b.offset[j];
      sq[j] += dev * dev;
      left[j] += dev;
    }
  });
  // What the rounding of the mean left in the deviations (the corrected two
  // passes): it would otherwise add n * error^2 to the squares.
  for (std::size_t j = 0; j < d; ++j) {
    const double left = lane_sum(sums, d, j);
    b.squares[j] = std::max(0.0, lane_sum(squares, d, j) - left * left / n);
  }
  return b;
}

}  // namespace

double Spread::squares() const { return std::ldexp(scaled_squares, 2 * exponent); }

double Spread::scaled_squared_differences(std::span<const double> a, std::span<const double> b) const {
  const std::size_t n = std::min(a.size(), b.size());
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double u = std::ldexp(a[i] - b[i], -exponent);
    sum += u * u;
  }
  return sum;
}

Spread spread_of(std::span<const double> v) {
  Spread s;
  if (v.empty()) return s;
  const double shift = v[0];
  double largest = 0.0, sum = 0.0;
  bool finite = true;
  for (double x : v) {
    const double d = x - shift;
    finite = finite && std::isfinite(d);
    largest = std::max(largest, std::fabs(d));
    sum += d;
  }
  if (!finite || !std::isfinite(sum)) return plain_spread(v);
  s.mean = shift;
  if (largest == 0.0) return s;
  s.constant = false;
  const double n = static_cast<double>(v.size());
  const double offset = sum / n;  // the mean's distance from the shift
  std::frexp(largest, &s.exponent);
  double left = 0.0;
  for (double x : v) {
    const double u = std::ldexp((x - shift) - offset, -s.exponent);
    s.scaled_squares += u * u;
    left += u;
  }
  s.scaled_squares -= left * left / n;
  s.mean = shift + offset;
  return s;
}

double coefficient_of_determination(std::span<const double> truth, std::span<const double> pred) {
  const std::size_t m = std::min(truth.size(), pred.size());
  if (m == 0) return 0.0;
  const Spread s = spread_of(truth.first(m));
  if (s.constant) return 0.0;
  return 1.0 - s.scaled_squared_differences(truth, pred) / s.scaled_squares;
}

std::vector<double> ColumnMoments::means() const {
  std::vector<double> out(shift.size());
  for (std::size_t j = 0; j < out.size(); ++j) out[j] = shift[j] + offset[j];
  return out;
}

ColumnMoments column_moments(const linalg::MatrixView& x, std::size_t parallel_rows) {
  const std::size_t n = x.n_rows, d = x.n_cols;
  if (n == 0 || d == 0) return {n, std::vector<double>(d, 0.0), std::vector<double>(d, 0.0), std::vector<double>(d, 0.0)};
  const std::vector<double> shift(x.row(0), x.row(0) + d);
  const std::size_t h = block_rows(d);
  const auto one_block = [&](std::size_t begin, std::size_t end) { return block_moments(x, shift, begin, end); };
  // Every block shares the shift, so the merges add offsets of one origin.
  ColumnMoments total;
  if (n >= parallel_rows && linalg::block_count(n, h) >= 2) {
    for (const ColumnMoments& b : linalg::map_blocks<ColumnMoments>(n, h, one_block)) merge_moments(total, b);
  } else {
    for (std::size_t begin = 0; begin < n; begin += h) merge_moments(total, one_block(begin, std::min(n, begin + h)));
  }
  return total;
}

void merge_moments(ColumnMoments& into, const ColumnMoments& batch) {
  if (batch.count == 0) return;
  if (into.count == 0) {
    into = batch;
    return;
  }
  const double na = static_cast<double>(into.count), nb = static_cast<double>(batch.count);
  for (std::size_t j = 0; j < into.offset.size(); ++j) {
    // The batch's offset from into's shift: the shifts are two values of the
    // column, whose difference is exact when they lie near each other.
    const double offset = (batch.shift[j] - into.shift[j]) + batch.offset[j];
    chan_merge(na, into.offset[j], into.squares[j], nb, offset, batch.squares[j]);
  }
  into.count += batch.count;
}

}  // namespace zq::ml::metrics
