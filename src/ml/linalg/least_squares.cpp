#include "ml/linalg/least_squares.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/blas.hpp"
#include "ml/linalg/heeded_call.hpp"
#include "ml/linalg/lapack.hpp"
#include "ml/linalg/parallel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::ml::linalg {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEps = std::numeric_limits<double>::epsilon();

// Row blocks of the tall SVD path: each is reduced to its R by Householder
// QR on one pool thread; at least this many rows, and twice the columns.
constexpr std::size_t kMinQrBlockRows = 8192;
constexpr std::size_t kMaxQrBlocks = 64;
constexpr std::size_t kCopyBlockRows = 1024;

bool all_finite(const std::vector<double>& v) {
  return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

LinearSolution filled(std::size_t p, std::size_t t, double coef, double intercept) {
  LinearSolution s;
  s.coef.assign(t, std::vector<double>(p, coef));
  s.intercept.assign(t, intercept);
  return s;
}

// The columns of X that take part: those with spread (centred), or not all
// zero (uncentred). A constant column is then exactly zero and has no share
// in any solution.
std::vector<std::size_t> active_columns(const std::vector<double>& low, const std::vector<double>& high,
                                        std::size_t p, bool centred) {
  std::vector<std::size_t> out;
  for (std::size_t j = 0; j < p; ++j)
    if (low[j] < high[j] || (!centred && !(low[j] == 0.0 && high[j] == 0.0))) out.push_back(j);
  return out;
}

// How a unit-size solution v maps back: coef[j] = v · factor[j] · target
// factor, intercept = mean_y − Σ coef · mean_x.
struct BackMap {
  std::vector<std::size_t> active;
  std::vector<double> column_factor;  // per active column: its scale / its size
  std::vector<double> target_factor;  // per target: its size / its scale
};

LinearSolution map_back(const BackMap& m, const std::vector<double>& v, std::size_t ldv, std::size_t p,
                        std::size_t t, const std::vector<double>& mean, bool fit_intercept) {
  LinearSolution s = filled(p, t, 0.0, 0.0);
  for (std::size_t c = 0; c < t; ++c) {
    for (std::size_t a = 0; a < m.active.size(); ++a)
      s.coef[c][m.active[a]] = v[c * ldv + a] * m.column_factor[a] * m.target_factor[c];
    if (fit_intercept) {
      double b = mean[p + c];
      for (std::size_t j = 0; j < p; ++j)
        if (s.coef[c][j] != 0.0) b -= s.coef[c][j] * mean[j];
      s.intercept[c] = b;
    }
  }
  return s;
}

// Sizes of the scaled centred columns from the cross products (1 where a
// column has none, so nothing divides by 0).
double size_of(const CrossProducts& c, std::size_t j) {
  const double g = c.gram[j * c.width + j];
  return g > 0.0 ? std::sqrt(g) : 1.0;
}

// The power of two nearest below a column's size: dividing by it brings the
// column within a factor 2 of unit size and rounds nothing, so data that
// fit exactly keep their exact coefficients.
double binary_size_of(const CrossProducts& c, std::size_t j) {
  const double g = c.gram[j * c.width + j];
  if (!(g > 0.0) || !std::isfinite(g)) return 1.0;
  const int e = std::ilogb(g);
  return std::ldexp(1.0, (e >= 0 ? e : e - 1) / 2);
}

template <class Size>
BackMap back_map(const CrossProducts& c, std::size_t p, const std::vector<std::size_t>& active, Size&& size) {
  BackMap m;
  m.active = active;
  for (std::size_t j : active) m.column_factor.push_back(c.scale[j] / size(c, j));
  for (std::size_t t = p; t < c.width; ++t) m.target_factor.push_back(size(c, t) / c.scale[t]);
  return m;
}

// The ridge penalty on the coefficient of column j brought to unit size:
// alpha over its squared size in its own units.
double unit_penalty(const CrossProducts& c, std::size_t j, double alpha) {
  if (alpha == 0.0) return 0.0;
  const double g = c.gram[j * c.width + j];
  return alpha * (c.scale[j] * c.scale[j]) / g;
}

// ---------------------------------------------------------------- the tall SVD path

// X's active columns and the targets, centred, scaled and brought to unit
// size: rows [begin, end) of the problem into the column-major a and b
// (leading dimension n, row i at i).
void unit_rows(const LinearProblem& pb, const CrossProducts& c, const BackMap& m, std::size_t begin,
               std::size_t end, double* a, double* b) {
  const std::size_t n = pb.x.n_rows, p = pb.x.n_cols, t = pb.targets.count;
  const bool centre = pb.fit_intercept;
  // x − origin − offset: the first difference is exact for data near an
  // offset, so the centring keeps every digit of the spread.
  for (std::size_t k = 0; k < m.active.size(); ++k) {
    const std::size_t j = m.active[k];
    const double o = centre ? c.origin[j] : 0.0, off = centre ? c.offset[j] : 0.0, f = c.scale[j] / size_of(c, j);
    double* dst = a + k * n;
    for (std::size_t i = begin; i < end; ++i) dst[i] = ((pb.x.values[i * p + j] - o) - off) * f;
  }
  for (std::size_t k = 0; k < t; ++k) {
    const std::size_t j = p + k;
    const double o = centre ? c.origin[j] : 0.0, off = centre ? c.offset[j] : 0.0, f = c.scale[j] / size_of(c, j);
    const double* y = pb.targets.values + k * pb.targets.stride;
    double* dst = b + k * n;
    for (std::size_t i = begin; i < end; ++i) dst[i] = ((y[i] - o) - off) * f;
  }
}

struct Reduced {
  std::vector<double> solution;  // ld × t, the solutions in the first pa rows of each column
  std::size_t ld = 0, rank = 0;
};

// Solves the unit-size problem a (n × pa) w = b (n × t), both column-major,
// with √penalty rows below a. Long problems are first cut into blocks of
// rows, each reduced in place to its R and Qᵀb by Householder QR on the pool:
// the stacked reductions are a least-squares problem with the same solutions
// and the same singular values as the whole. Reads nothing but its arguments.
Reduced reduce_and_solve(double* a, double* b, std::size_t n, std::size_t pa, std::size_t t,
                         const std::vector<double>& penalty, double rcond) {
  const std::size_t blocks = std::min(kMaxQrBlocks, std::max<std::size_t>(1, n / std::max(kMinQrBlockRows, 2 * pa)));
  const std::size_t per = (n + blocks - 1) / blocks;
  if (blocks > 1) {
    for_each_index(blocks, [&](std::size_t k) {
      const std::size_t begin = k * per, end = std::min(n, begin + per);
      std::vector<double> tau;
      lapack::householder_qr(end - begin, pa, a + begin, n, tau);
      lapack::apply_qt(end - begin, t, a + begin, n, tau, b + begin, n);
    });
  }
  const std::size_t reduced = blocks == 1 ? n : blocks * pa, rows = reduced + penalty.size();
  Reduced out;
  out.ld = std::max(rows, pa);
  std::vector<double> s(rows * pa, 0.0);
  out.solution.assign(out.ld * t, 0.0);
  for (std::size_t k = 0; k < (blocks == 1 ? 1 : blocks); ++k) {
    const std::size_t from = blocks == 1 ? 0 : k * per, count = blocks == 1 ? n : pa, at = blocks == 1 ? 0 : k * pa;
    for (std::size_t j = 0; j < pa; ++j)
      for (std::size_t i = 0; i < count && (blocks == 1 || i <= j); ++i) s[j * rows + at + i] = a[j * n + from + i];
    for (std::size_t j = 0; j < t; ++j)
      for (std::size_t i = 0; i < count; ++i) out.solution[j * out.ld + at + i] = b[j * n + from + i];
  }
  for (std::size_t k = 0; k < penalty.size(); ++k) s[k * rows + reduced + k] = penalty[k];
  out.rank = lapack::least_squares(rows, pa, t, s.data(), out.solution.data(), rcond);
  return out;
}

// The SVD path for as many rows as columns or more. A penalty stacks its
// √(unit penalty) rows below X. The unit-size copy is made here (on the
// pool); its solve, seconds for large problems, heeds interrupts on copies
// it owns.
LinearSolution general_tall(const LinearProblem& pb, const CrossProducts& c) {
  const std::size_t n = pb.x.n_rows, p = pb.x.n_cols, t = pb.targets.count;
  const BackMap m = back_map(c, p, active_columns(c.low, c.high, p, pb.fit_intercept), size_of);
  const std::size_t pa = m.active.size();
  std::vector<double> penalty;
  if (pb.alpha > 0.0)
    for (std::size_t j : m.active) penalty.push_back(std::sqrt(unit_penalty(c, j, pb.alpha)));
  std::vector<std::vector<double>> arrays{std::vector<double>(n * pa), std::vector<double>(n * t)};
  for_blocks(n, kCopyBlockRows, [&](std::size_t, std::size_t begin, std::size_t end) {
    sys::check_interrupt();
    unit_rows(pb, c, m, begin, end, arrays[0].data(), arrays[1].data());
  });
  const double rcond = kEps * static_cast<double>(std::max(n + penalty.size(), pa));
  const double work = 6.0 * double(n) * double(pa) * double(pa);
  const Reduced r = heeded_call_owning<Reduced>(work, arrays, [=](const std::vector<double*>& at) {
    return reduce_and_solve(at[0], at[1], n, pa, t, penalty, rcond);
  });
  LinearSolution out = map_back(m, r.solution, r.ld, p, t, c.mean, pb.fit_intercept);
  out.rank = r.rank;
  return out;
}

// ------------------------------------------------------ the wide and n × n paths

// X and the targets column-major (n × p and n × t), centred (with an
// intercept) to every digit and scaled by powers of two; the facts the wide
// paths need about them.
struct Columns {
  std::vector<double> x, y;          // column-major, ld n
  std::vector<double> mean;          // p + t means (zeros without intercept)
  std::vector<double> scale;         // p + t powers of two applied
  std::vector<double> size;          // p + t sizes of the scaled columns (0 for none)
  std::vector<std::size_t> active;   // columns of X with spread
};

// One column of n values in place: centred (with an intercept) on its
// first value and then on the mean of what that left, twice over (both
// differences are exact or nearly so for data near an offset, where the
// mean itself would round away the spread's digits), scaled by the power of
// two of its range; its mean, scale and size recorded.
void prepare_column(double* col, std::size_t n, bool centre, double& mean, double& scale, double& size,
                    bool& spread) {
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (std::size_t i = 0; i < n; ++i) {
    lo = std::min(lo, col[i]);
    hi = std::max(hi, col[i]);
  }
  spread = centre ? lo < hi : !(lo == 0.0 && hi == 0.0);
  const double origin = centre ? col[0] : 0.0;
  double offset = 0.0;
  if (centre) {
    for (int pass = 0; pass < 2; ++pass) {
      double left = 0.0;
      for (std::size_t i = 0; i < n; ++i) left += (col[i] - origin) - offset;
      offset += left / static_cast<double>(n);
    }
  }
  mean = origin + offset;
  scale = power_of_two_for(centre ? hi - lo : std::max(std::fabs(lo), std::fabs(hi)));
  if (!spread) {
    std::fill(col, col + n, 0.0);
    size = 0.0;
    return;
  }
  double ss = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    col[i] = ((col[i] - origin) - offset) * scale;
    ss += col[i] * col[i];
  }
  size = std::sqrt(ss);
}

// Column-major copies of X and the targets, prepared.
Columns columns_of(const LinearProblem& pb) {
  const std::size_t n = pb.x.n_rows, p = pb.x.n_cols, t = pb.targets.count;
  Columns c;
  c.x.resize(n * p);
  c.y.resize(n * t);
  for_blocks(n, kCopyBlockRows, [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const double* row = pb.x.row(i);
      for (std::size_t j = 0; j < p; ++j) c.x[j * n + i] = row[j];
    }
  });
  for (std::size_t k = 0; k < t; ++k)
    std::copy(pb.targets.values + k * pb.targets.stride, pb.targets.values + k * pb.targets.stride + n,
              c.y.begin() + k * n);
  c.mean.assign(p + t, 0.0);
  c.scale.assign(p + t, 1.0);
  c.size.assign(p + t, 0.0);
  std::vector<char> spread(p + t, 0);
  for_blocks(p + t, 64, [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t j = begin; j < end; ++j) {
      bool s = false;
      double* col = j < p ? c.x.data() + j * n : c.y.data() + (j - p) * n;
      prepare_column(col, n, pb.fit_intercept, c.mean[j], c.scale[j], c.size[j], s);
      spread[j] = s;
    }
  });
  for (std::size_t j = 0; j < p; ++j)
    if (spread[j]) c.active.push_back(j);
  return c;
}

bool columns_finite(const Columns& c) { return all_finite(c.mean) && all_finite(c.size); }

// More columns than rows, no penalty: dgelsd on the unit-size columns (the
// minimum-norm solution: no rank-deficient wide problem has another).
LinearSolution general_wide(const LinearProblem& pb) {
  const std::size_t n = pb.x.n_rows, p = pb.x.n_cols, t = pb.targets.count;
  Columns c = columns_of(pb);
  if (!columns_finite(c)) return filled(p, t, kNaN, kNaN);
  const std::size_t pa = c.active.size(), ldb = std::max(n, pa);
  std::vector<double> a(n * pa), b(ldb * t, 0.0);
  BackMap m;
  m.active = c.active;
  for (std::size_t k = 0; k < pa; ++k) {
    const std::size_t j = c.active[k];
    const double inv = 1.0 / c.size[j];
    for (std::size_t i = 0; i < n; ++i) a[k * n + i] = c.x[j * n + i] * inv;
    m.column_factor.push_back(c.scale[j] / c.size[j]);
  }
  for (std::size_t k = 0; k < t; ++k) {
    const double size = c.size[p + k] > 0.0 ? c.size[p + k] : 1.0;
    for (std::size_t i = 0; i < n; ++i) b[k * ldb + i] = c.y[k * n + i] / size;
    m.target_factor.push_back(size / c.scale[p + k]);
  }
  const double rcond = kEps * static_cast<double>(std::max(n, pa));
  const std::size_t rank = lapack::least_squares(n, pa, t, a.data(), b.data(), rcond);
  LinearSolution out = map_back(m, b, ldb, p, t, c.mean, pb.fit_intercept);
  out.rank = rank;
  return out;
}

// The 1-norm of a symmetric n × n array.
double norm1_of(const std::vector<double>& a, std::size_t n) {
  double norm = 0.0;
  for (std::size_t j = 0; j < n; ++j) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += std::fabs(a[j * n + i]);
    norm = std::max(norm, sum);
  }
  return norm;
}

// X centred (with an intercept; the column means, then what centring by them
// left over) and scaled by one power of two, row-major, its columns without
// spread set to 0; the targets each by their own power of two, column-major.
// The n × n form reads its rows as they are: no transposed copy.
struct CentredRows {
  std::vector<double> z, y;  // n × p row-major; n × t column-major
  std::vector<double> mean;  // p + t
  std::vector<double> scale; // p + t (X's all the same)
  std::size_t with_spread = 0;
};

CentredRows centred_rows(const LinearProblem& pb) {
  const std::size_t n = pb.x.n_rows, p = pb.x.n_cols, t = pb.targets.count;
  const bool centre = pb.fit_intercept;
  constexpr std::size_t kRows = 256;
  // Each column is centred on its first value, then (twice) on the mean of
  // what that left: exact differences for data near an offset.
  std::vector<double> origin(p, 0.0), offset(p, 0.0);
  if (centre) std::copy(pb.x.row(0), pb.x.row(0) + p, origin.begin());
  struct Sums {
    std::vector<double> left, low, high;
  };
  auto sums = [&] {
    return map_blocks<Sums>(n, kRows, [&](std::size_t b, std::size_t e) {
      Sums s{std::vector<double>(p, 0.0), std::vector<double>(p, std::numeric_limits<double>::infinity()),
             std::vector<double>(p, -std::numeric_limits<double>::infinity())};
      for (std::size_t i = b; i < e; ++i) {
        const double* row = pb.x.row(i);
        for (std::size_t j = 0; j < p; ++j) {
          s.left[j] += (row[j] - origin[j]) - offset[j];
          s.low[j] = std::min(s.low[j], row[j]);
          s.high[j] = std::max(s.high[j], row[j]);
        }
      }
      return s;
    });
  };
  std::vector<double> low(p, std::numeric_limits<double>::infinity()), high(p, -low[0]);
  const double inv_n = 1.0 / static_cast<double>(n);
  for (int pass = 0; pass < (centre ? 2 : 1); ++pass) {
    std::vector<double> left(p, 0.0);
    for (const Sums& s : sums())
      for (std::size_t j = 0; j < p; ++j) {
        left[j] += s.left[j];
        low[j] = std::min(low[j], s.low[j]);
        high[j] = std::max(high[j], s.high[j]);
      }
    if (centre)
      for (std::size_t j = 0; j < p; ++j) offset[j] += left[j] * inv_n;
  }
  CentredRows c;
  c.mean.assign(p + t, 0.0);
  c.scale.assign(p + t, 1.0);
  for (std::size_t j = 0; j < p; ++j) c.mean[j] = origin[j] + offset[j];
  std::vector<double> keep(p, 0.0);
  double widest = 0.0;
  for (std::size_t j = 0; j < p; ++j) {
    const bool spread = centre ? low[j] < high[j] : !(low[j] == 0.0 && high[j] == 0.0);
    if (!spread) continue;
    keep[j] = 1.0;
    ++c.with_spread;
    const double range = centre ? high[j] - low[j] : std::max(std::fabs(low[j]), std::fabs(high[j]));
    if (std::isfinite(range)) widest = std::max(widest, range);
  }
  const double g = power_of_two_for(widest);
  std::fill(c.scale.begin(), c.scale.begin() + static_cast<std::ptrdiff_t>(p), g);
  c.z.resize(n * p);
  for_blocks(n, kRows, [&](std::size_t, std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i) {
      const double* row = pb.x.row(i);
      double* out = c.z.data() + i * p;
      for (std::size_t j = 0; j < p; ++j) out[j] = ((row[j] - origin[j]) - offset[j]) * g * keep[j];
    }
  });
  c.y.resize(n * t);
  for (std::size_t k = 0; k < t; ++k) {
    double* col = c.y.data() + k * n;
    std::copy(pb.targets.values + k * pb.targets.stride, pb.targets.values + k * pb.targets.stride + n, col);
    double size = 0.0;
    bool spread = false;
    prepare_column(col, n, centre, c.mean[p + k], c.scale[p + k], size, spread);
  }
  return c;
}

// u = Zᵀ (Z Zᵀ + penalty I)⁻¹ y by Cholesky, when the test allows it.
bool ridge_rows_by_cholesky(const CentredRows& c, std::size_t n, std::size_t p, std::size_t t, double penalty,
                            std::vector<double>& u) {
  std::vector<double> k(n * n, 0.0);
  blas::syrk_upper(n, p, 1.0, c.z.data(), p, 0.0, k.data(), n);
  for (std::size_t i = 0; i < n; ++i) {
    k[i * n + i] += penalty;
    for (std::size_t j = 0; j < i; ++j) k[i * n + j] = k[j * n + i];
  }
  const double norm1 = norm1_of(k, n);
  if (!lapack::cholesky(n, k.data()) || !(lapack::cholesky_rcond(n, k.data(), norm1) >= kNormalEquationsRcond))
    return false;
  std::vector<double> a = c.y;
  lapack::cholesky_solve(n, t, k.data(), a.data());
  // u = Zᵀ a, with a column-major (n × t) read as aᵀ row-major (t × n).
  std::vector<double> ut(p * t);
  blas::gemm(CblasTrans, CblasTrans, p, t, n, 1.0, c.z.data(), p, a.data(), n, 0.0, ut.data(), t);
  for (std::size_t j = 0; j < p; ++j)
    for (std::size_t k2 = 0; k2 < t; ++k2) u[k2 * p + j] = ut[j * t + k2];
  return true;
}

// The ridge solution as the minimum-norm solution of [Xc / √alpha, I] [v; r] = y,
// v = √alpha w: u = v / (√alpha g).
void ridge_rows_by_svd(const CentredRows& c, std::size_t n, std::size_t p, std::size_t t, double alpha, double g,
                       std::vector<double>& u) {
  const std::size_t cols = p + n;
  const double f = 1.0 / (g * std::sqrt(alpha));
  std::vector<double> a(n * cols, 0.0), b(cols * t, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < p; ++j) a[j * n + i] = c.z[i * p + j] * f;
  for (std::size_t i = 0; i < n; ++i) a[(p + i) * n + i] = 1.0;
  for (std::size_t k = 0; k < t; ++k) std::copy(c.y.begin() + k * n, c.y.begin() + (k + 1) * n, b.begin() + k * cols);
  lapack::least_squares(n, cols, t, a.data(), b.data(), kEps * static_cast<double>(cols));
  for (std::size_t k = 0; k < t; ++k)
    for (std::size_t j = 0; j < p; ++j) u[k * p + j] = b[k * cols + j] * f;
}

// Penalised, more columns than rows: the n × n form, K = Z Zᵀ + alpha g² I
// with Z = g Xc (g one power of two, so the penalty stays one number).
LinearSolution ridge_by_rows(const LinearProblem& pb) {
  const std::size_t n = pb.x.n_rows, p = pb.x.n_cols, t = pb.targets.count;
  const CentredRows c = centred_rows(pb);
  if (!all_finite(c.mean)) return filled(p, t, kNaN, kNaN);
  const double g = c.scale[0], penalty = pb.alpha * g * g;
  // u (p × t, column-major): the coefficients of the scaled problem; column
  // j's coefficient for target k is u · g / (the scale of target k).
  std::vector<double> u(p * t, 0.0);
  bool normal = false;
  // A penalty beyond what a number can hold outweighs all the data: u stays 0.
  if (std::isfinite(penalty)) {
    normal = pb.path == SolvePath::Auto && ridge_rows_by_cholesky(c, n, p, t, penalty, u);
    if (!normal) ridge_rows_by_svd(c, n, p, t, pb.alpha, g, u);
  }
  BackMap m;
  for (std::size_t j = 0; j < p; ++j) {
    m.active.push_back(j);
    m.column_factor.push_back(g);
  }
  for (std::size_t k = 0; k < t; ++k) m.target_factor.push_back(1.0 / c.scale[p + k]);
  LinearSolution out = map_back(m, u, p, p, t, c.mean, pb.fit_intercept);
  out.rank = c.with_spread;
  out.normal_equations = normal;
  return out;
}

}  // namespace

CrossProducts uncentred(const CrossProducts& c) {
  CrossProducts u = c;
  if (!c.centred) return u;
  const std::size_t w = c.width;
  const double n = static_cast<double>(c.rows);
  for (std::size_t j = 0; j < w; ++j)
    for (std::size_t k = 0; k < w; ++k)
      u.gram[j * w + k] += n * (c.mean[j] * c.scale[j]) * (c.mean[k] * c.scale[k]);
  // Without centring the range that matters is the largest magnitude: the
  // extremes stay, and the means are no longer subtracted.
  u.centred = false;
  std::fill(u.mean.begin(), u.mean.end(), 0.0);
  std::fill(u.origin.begin(), u.origin.end(), 0.0);
  std::fill(u.offset.begin(), u.offset.end(), 0.0);
  return u;
}

std::optional<LinearSolution> solve_normal_equations(const CrossProducts& c, std::size_t p, double alpha) {
  const std::size_t w = c.width, t = w - p;
  const BackMap m = back_map(c, p, active_columns(c.low, c.high, p, c.centred), binary_size_of);
  const std::size_t pa = m.active.size();
  // The normal matrix of the columns within a factor 2 of unit size (its
  // diagonal in [1, 4) plus the penalty), and the right-hand sides; the
  // sizes are powers of two, so dividing by them rounds nothing.
  std::vector<double> inv(pa), inv_target(t);
  for (std::size_t i = 0; i < pa; ++i) inv[i] = 1.0 / binary_size_of(c, m.active[i]);
  for (std::size_t k = 0; k < t; ++k) inv_target[k] = 1.0 / binary_size_of(c, p + k);
  std::vector<double> a(pa * pa), b(pa * t);
  for_blocks(pa, 64, [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      const double* g = c.gram.data() + m.active[k] * w;
      for (std::size_t i = 0; i < pa; ++i) a[k * pa + i] = g[m.active[i]] * inv[i] * inv[k];
      const double per_size = c.scale[m.active[k]] * inv[k];  // the penalty on this column's coefficient here
      a[k * pa + k] += alpha * per_size * per_size;
    }
  });
  for (std::size_t k = 0; k < t; ++k)
    for (std::size_t i = 0; i < pa; ++i) b[k * pa + i] = c.gram[m.active[i] * w + p + k] * inv[i] * inv_target[k];
  if (!all_finite(a) || !all_finite(b)) return std::nullopt;
  std::vector<double> l = a;
  if (!lapack::cholesky(pa, l.data())) return std::nullopt;
  if (!(lapack::cholesky_rcond(pa, l.data(), norm1_of(a, pa)) >= kNormalEquationsRcond)) return std::nullopt;
  std::vector<double> v = b;
  lapack::cholesky_solve(pa, t, l.data(), v.data());
  // One step of refinement takes out what the factor's rounding left: the
  // error is then that of the cross products alone. r = b − a v, column-major
  // (as row-major, rᵀ = bᵀ − vᵀ a, a being symmetric).
  std::vector<double> r = b;
  blas::gemm(CblasNoTrans, CblasNoTrans, t, pa, pa, -1.0, v.data(), pa, a.data(), pa, 1.0, r.data(), pa);
  lapack::cholesky_solve(pa, t, l.data(), r.data());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] += r[i];
  LinearSolution s = map_back(m, v, pa, p, t, c.mean, c.centred);
  s.rank = pa;
  s.normal_equations = true;
  return s;
}

LinearSolution solve_linear(const LinearProblem& pb) {
  const std::size_t n = pb.x.n_rows, p = pb.x.n_cols, t = pb.targets.count;
  if (!(pb.alpha >= 0.0)) throw InputError("alpha must be a number >= 0");
  if (n == 0) return filled(p, t, pb.fit_intercept ? kNaN : 0.0, pb.fit_intercept ? kNaN : 0.0);
  if (p > n && pb.alpha > 0.0) return ridge_by_rows(pb);
  if (p > n) return general_wide(pb);
  const CrossProducts c = cross_products_in_range(pb.x, pb.targets, pb.fit_intercept, false);
  if (!all_finite(c.mean) || !all_finite(c.gram)) return filled(p, t, kNaN, kNaN);
  if (pb.path == SolvePath::Auto)
    if (auto s = solve_normal_equations(c, p, pb.alpha)) return std::move(*s);
  return general_tall(pb, c);
}

}  // namespace zq::ml::linalg
