/*
 * Works on dense row-major matrices: dot products, products with a matrix or its transpose, X^T X,
 * and column means and deviations. Small inputs run in a plain loop; larger ones are split into
 * blocks of rows. Where blocks write separate output entries, as in linalg_matvec, nothing needs
 * merging. Where they add into the same entries, each block fills its own zeroed buffer and the
 * caller adds the buffers in block order, so rounding does not depend on which block finishes
 * first. The Gram matrix has a third path, through BLAS, for wide inputs.
 */
#include "ml/linalg/kernels.hpp"

#include "ml/linalg/blas.hpp"
#include "ml/linalg/lanes.hpp"
#include "ml/linalg/parallel.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zq::ml::linalg {

namespace {

// The cut-offs are not compared alike: kMatvecSerialRows and kStatsSerialCells are the first sizes
// that go to blocks, while kTransposedSerialCells and kGramSerialRows are the last that stay
// serial, so a Gram matrix over 1023 rows is summed serially and one over 1024 is not. Except for
// the row products, moving a cut-off or block size regroups the sums and can change their last
// bits.
constexpr std::size_t kMatvecSerialRows = 32768;
constexpr std::size_t kMatvecChunk = 2048;
constexpr std::size_t kTransposedSerialCells = 4095;
constexpr std::size_t kGramBlasCols = 65;
constexpr std::size_t kGramBlasWork = 32768;
constexpr std::size_t kGramSerialRows = 1023;
constexpr std::size_t kGramBlock = 2048;
constexpr std::size_t kStatsSerialCells = 100000;
constexpr std::size_t kStatsBlock = 4096;

// A null pointer passes when either side is zero, since an empty matrix has no values to read.
void check_view(const MatrixView& x) {
  if (x.values == nullptr && x.n_rows != 0 && x.n_cols != 0) throw std::invalid_argument("matrix view without values");
}

// Upper triangle of the Gram matrix of rows [begin, end), added into out.
// Each entry is its own sum over the rows in order; the entries of a row of
// the triangle sit side by side in vector lanes, and four rows are added in
// turn while an entry is in a register (no FMA: the same bits as the scalar
// loop).
[[gnu::target_clones("avx2", "default")]] void gram_rows(const MatrixView& x, std::size_t begin, std::size_t end,
                                                          double* out) {
  const std::size_t p = x.n_cols;
  std::size_t r = begin;
  // Folding in four rows per pass loads and stores an entry of out once instead of four times. The
  // nested parentheses add rows r to r + 3 in that order, as the one-row loop further down would.
  for (; r + 4 <= end; r += 4) {
    const double* r0 = x.row(r);
    // Rows lie p values apart with no padding, so the next three are reached from the first.
    const double* r1 = r0 + p;
    const double* r2 = r1 + p;
    const double* r3 = r2 + p;
    for (std::size_t j = 0; j < p; ++j) {
      const double v0 = r0[j], v1 = r1[j], v2 = r2[j], v3 = r3[j];
      const Lane4 w0 = {v0, v0, v0, v0}, w1 = {v1, v1, v1, v1}, w2 = {v2, v2, v2, v2}, w3 = {v3, v3, v3, v3};
      double* dst = out + j * p;
      // Starting at the diagonal leaves the entries below it untouched; linalg_gram_matrix mirrors
      // them in afterwards. With p = 7 and j = 2 the lanes take k = 2 to 5 and the scalar loop
      // takes k = 6.
      std::size_t k = j;
      for (; k + 4 <= p; k += 4)
        *lanes(dst + k) = (((*lanes(dst + k) + *lanes(r0 + k) * w0) + *lanes(r1 + k) * w1) + *lanes(r2 + k) * w2) +
                          *lanes(r3 + k) * w3;
      for (; k < p; ++k) dst[k] = (((dst[k] + r0[k] * v0) + r1[k] * v1) + r2[k] * v2) + r3[k] * v3;
    }
  }
  // At most three rows are left: of 10 rows, the loop above takes 0 to 7 and this one 8 and 9.
  for (; r < end; ++r) {
    const double* row = x.row(r);
    for (std::size_t j = 0; j < p; ++j) {
      const double v = row[j];
      const Lane4 v4 = {v, v, v, v};
      double* dst = out + j * p;
      std::size_t k = j;
      for (; k + 4 <= p; k += 4) *lanes(dst + k) = *lanes(dst + k) + *lanes(row + k) * v4;
      for (; k < p; ++k) dst[k] += row[k] * v;
    }
  }
}

// Each column's sum over the rows in order, the columns side by side in lanes.
[[gnu::target_clones("avx2", "default")]] void column_sums(const MatrixView& x, std::size_t begin, std::size_t end,
                                                            double* sums) {
  const std::size_t p = x.n_cols;
  for (std::size_t i = begin; i < end; ++i) {
    const double* row = x.row(i);
    std::size_t j = 0;
    for (; j + 4 <= p; j += 4) *lanes(sums + j) = *lanes(sums + j) + *lanes(row + j);
    for (; j < p; ++j) sums[j] += row[j];
  }
}

// Adds into sq, which must arrive zeroed, and takes a row range as column_sums does, so
// column_reduce can drive either.
void column_squares(const MatrixView& x, const double* means, std::size_t begin, std::size_t end, double* sq) {
  const std::size_t p = x.n_cols;
  for (std::size_t i = begin; i < end; ++i) {
    const double* row = x.row(i);
    for (std::size_t j = 0; j < p; ++j) {
      const double d = row[j] - means[j];
      sq[j] += d * d;
    }
  }
}

// Column reduction: serial below the cut-off, else blocks of rows whose
// partial vectors are added in block order.
template <class Fn>
std::vector<double> column_reduce(const MatrixView& x, Fn&& fn) {
  // fn(begin, end, acc) has to add its rows into acc and write nothing shared, because blocks may
  // run at the same time.
  const std::size_t p = x.n_cols;
  std::vector<double> acc(p, 0.0);
  if (x.n_rows * p < kStatsSerialCells) {
    fn(std::size_t{0}, x.n_rows, acc.data());
    return acc;
  }
  // A wide matrix can reach the cut-off with few rows: 100 rows of 1000 columns make one block of
  // 100, not 4096.
  const std::size_t block = std::min(x.n_rows, kStatsBlock);
  auto parts = map_blocks<std::vector<double>>(x.n_rows, block, [&](std::size_t begin, std::size_t end) {
    std::vector<double> part(p, 0.0);
    fn(begin, end, part.data());
    return part;
  });
  for (const auto& part : parts)
    for (std::size_t j = 0; j < p; ++j) acc[j] += part[j];
  return acc;
}

}  // namespace

double linalg_dot(std::span<const double> a, std::span<const double> b) {
  const std::size_t n = std::min(a.size(), b.size());
  const double* pa = a.data();
  const double* pb = b.data();
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0, s7 = 0.0;
  std::size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    s0 += pa[k] * pb[k];
    s1 += pa[k + 1] * pb[k + 1];
    s2 += pa[k + 2] * pb[k + 2];
    s3 += pa[k + 3] * pb[k + 3];
    s4 += pa[k + 4] * pb[k + 4];
    s5 += pa[k + 5] * pb[k + 5];
    s6 += pa[k + 6] * pb[k + 6];
    s7 += pa[k + 7] * pb[k + 7];
  }
  // The tail goes into s0: with n = 19, two rounds cover entries 0 to 15 and entries 16 to 18 land
  // here.
  for (; k < n; ++k) s0 += pa[k] * pb[k];
  // This grouping is part of the result. linalg_axpy_dot repeats it term for term, so the two must
  // change together or their values drift apart in the last bits.
  return (((s0 + s1) + s2) + s3) + (((s4 + s5) + s6) + s7);
}

double linalg_axpy_dot(double delta, std::span<const double> x, std::span<double> w) {
  const std::size_t n = std::min(x.size(), w.size());
  const double* px = x.data();
  double* pw = w.data();
  double s[8] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  std::size_t k = 0;
  for (; k + 8 <= n; k += 8)
    for (std::size_t l = 0; l < 8; ++l) {
      // The update comes first, so the product below reads the new w.
      pw[k + l] += delta * px[k + l];
      s[l] += px[k + l] * pw[k + l];
    }
  for (; k < n; ++k) {
    pw[k] += delta * px[k];
    s[0] += px[k] * pw[k];
  }
  return (((s[0] + s[1]) + s[2]) + s[3]) + (((s[4] + s[5]) + s[6]) + s[7]);
}

void linalg_matvec(const MatrixView& x, std::span<const double> w, std::span<double> out) {
  check_view(x);
  if (out.size() < x.n_rows) throw std::invalid_argument("matvec output shorter than the rows");
  // An empty matrix zeroes the whole of out, while the normal paths write only its first n_rows
  // entries.
  if (x.n_rows == 0 || x.n_cols == 0) {
    std::fill(out.begin(), out.end(), 0.0);
    return;
  }
  // Both paths make the same linalg_dot call per row, so this cut-off affects speed and not
  // values.
  if (x.n_rows < kMatvecSerialRows) {
    for (std::size_t i = 0; i < x.n_rows; ++i) out[i] = linalg_dot(x.row_span(i), w);
    return;
  }
  for_blocks(x.n_rows, kMatvecChunk, [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) out[i] = linalg_dot(x.row_span(i), w);
  });
}

std::vector<double> linalg_matvec(const MatrixView& x, std::span<const double> w) {
  std::vector<double> out(x.n_rows, 0.0);
  linalg_matvec(x, w, out);
  return out;
}

double linear_predict_row(const MatrixView& x, std::span<const double> w, double b, std::size_t i) {
  // The row index is checked here because row_span is about to form a range from it.
  if (i >= x.n_rows) throw std::out_of_range("row past the end of the matrix");
  return linalg_dot(x.row_span(i), w) + b;
}

namespace {

void transposed_product(const MatrixView& x, std::span<const double> v, std::span<double> out) {
  const std::size_t n = x.n_rows, p = x.n_cols;
  if (v.size() < n) throw std::invalid_argument("vector shorter than the rows");
  if (out.size() < p) throw std::invalid_argument("output shorter than the columns");
  // 63 x 65 is 4095 cells and stays serial; 64 x 64 is 4096 and goes to blocks. Both paths walk
  // along rows, adding v[i] times row i, which reads memory in order instead of striding down
  // columns.
  if (n * p > kTransposedSerialCells) {
    // Row blocks on the pool, their partial sums added in block order: a
    // one-column BLAS product pays its own thread start-up on every call and
    // competes with the pool it is called from.
    const auto parts = map_blocks<std::vector<double>>(n, kMatvecChunk, [&](std::size_t begin, std::size_t end) {
      std::vector<double> part(p, 0.0);
      for (std::size_t i = begin; i < end; ++i) {
        const double* row = x.row(i);
        const double vi = v[i];
        for (std::size_t j = 0; j < p; ++j) part[j] += row[j] * vi;
      }
      return part;
    });
    std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(p), 0.0);
    for (const auto& part : parts)
      for (std::size_t j = 0; j < p; ++j) out[j] += part[j];
    return;
  }
  std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(p), 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double* row = x.row(i);
    const double vi = v[i];
    for (std::size_t j = 0; j < p; ++j) out[j] += row[j] * vi;
  }
}

}  // namespace

void linalg_matvec_t(const MatrixView& x, std::span<const double> v, std::span<double> out) {
  check_view(x);
  // Here out is zeroed over its full length with no size check, whereas linalg_xt_y leaves it
  // alone without columns, and without rows insists on p entries and zeroes just those.
  if (x.n_rows == 0 || x.n_cols == 0) {
    std::fill(out.begin(), out.end(), 0.0);
    return;
  }
  transposed_product(x, v, out);
}

void linalg_xt_y(const MatrixView& x, std::span<const double> y, std::span<double> out) {
  check_view(x);
  const std::size_t p = x.n_cols;
  if (p == 0) return;
  if (out.size() < p) throw std::invalid_argument("output shorter than the columns");
  std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(p), 0.0);
  if (x.n_rows == 0) return;
  transposed_product(x, y, out);
}

namespace {
// Width alone is not enough: at 65 columns p * p is 4225, so 7 rows give 29575 and stay off BLAS,
// while 8 give 33800 and use it.
bool gram_by_blas(std::size_t n, std::size_t p) { return p >= kGramBlasCols && p * p * n >= kGramBlasWork; }
}  // namespace

std::size_t linalg_gram_partials(std::size_t n, std::size_t p) {
  // These tests mirror the branches of linalg_gram_matrix, and the block length below mirrors its
  // block; a change there has to be made here too, or callers budget for the wrong number of
  // buffers.
  if (n == 0 || p == 0 || gram_by_blas(n, p) || n <= kGramSerialRows) return 0;
  return block_count(n, std::min(n, kGramBlock));
}

void linalg_gram_matrix(const MatrixView& x, std::span<double> out) {
  check_view(x);
  const std::size_t n = x.n_rows, p = x.n_cols;
  if (out.size() < p * p) throw std::invalid_argument("Gram buffer shorter than p * p");
  // gram_rows and the merge below add to what out holds, so it must start at zero.
  std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(p * p), 0.0);
  if (n == 0 || p == 0) return;
  if (gram_by_blas(n, p)) {
    // The symmetric rank-n update computes one triangle, half the work of the
    // general product; the other triangle is its mirror.
    blas::syrk_upper_transposed(p, n, 1.0, x.values, p, 0.0, out.data(), p);
    for (std::size_t i = 0; i < p; ++i)
      for (std::size_t j = 0; j < i; ++j) out[i * p + j] = out[j * p + i];
    return;
  }
  if (n <= kGramSerialRows) {
    gram_rows(x, 0, n, out.data());
  } else {
    const std::size_t block = std::min(n, kGramBlock);
    auto parts = map_blocks<std::vector<double>>(n, block, [&](std::size_t begin, std::size_t end) {
      std::vector<double> part(p * p, 0.0);
      gram_rows(x, begin, end, part.data());
      return part;
    });
    // Only the upper triangle is merged, as gram_rows left the lower part of each buffer at zero.
    for (const auto& part : parts)
      for (std::size_t j = 0; j < p; ++j)
        for (std::size_t k = j; k < p; ++k) out[j * p + k] = part[j * p + k] + out[j * p + k];
  }
  // Copying rather than computing the lower triangle is what makes the symmetry exact.
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t j = 0; j < i; ++j) out[i * p + j] = out[j * p + i];
}

std::vector<double> linalg_column_means(const MatrixView& x) {
  check_view(x);
  // Multiplying by the reciprocal can differ in the last bit from dividing by the row count, so
  // the two are not interchangeable here.
  const double r = 1.0 / static_cast<double>(x.n_rows);
  auto sums = column_reduce(x, [&](std::size_t b, std::size_t e, double* acc) { column_sums(x, b, e, acc); });
  for (double& s : sums) s *= r;
  return sums;
}

std::vector<double> linalg_column_stds(const MatrixView& x, std::span<const double> means) {
  check_view(x);
  if (means.size() < x.n_cols) throw std::invalid_argument("fewer means than columns");
  auto sq = column_reduce(x, [&](std::size_t b, std::size_t e, double* acc) { column_squares(x, means.data(), b, e, acc); });
  // The divisor is n, not n - 1: a column 1, 3 with mean 2 has squares summing to 2, and 2 * 0.5
  // gives a deviation of 1.
  const double r = 1.0 / static_cast<double>(x.n_rows);
  for (double& s : sq) {
    const double d = std::sqrt(s * r);
    // A constant column gets 1e-15 instead of 0, so a caller can divide by the result.
    s = (d > 1e-15) ? d : 1e-15;  // NaN fails the test and takes the floor
  }
  return sq;
}

}  // namespace zq::ml::linalg
