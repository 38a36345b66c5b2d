#include "ml/linear/elastic_net.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/column_scales.hpp"
#include "ml/linalg/kernels.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linear/gram_descent.hpp"
#include "ml/linear/ols.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace zq::ml::linear {

namespace {

constexpr std::size_t kPrepSerialCells = 100000;
constexpr std::size_t kPrepTileRows = 512;
constexpr std::size_t kGramMaxCols = 256;
constexpr std::size_t kGramMinCells = 200000;
constexpr std::size_t kGramBlock = 4096;
constexpr std::size_t kResidualSerialRows = 50000;
constexpr std::size_t kResidualMinChunk = 8192;

double dot4(const double* a, const double* b, std::size_t n) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  std::size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    s0 += a[k] * b[k];
    s1 += a[k + 1] * b[k + 1];
    s2 += a[k + 2] * b[k + 2];
    s3 += a[k + 3] * b[k + 3];
  }
  for (; k < n; ++k) s0 += a[k] * b[k];
  return ((s0 + s1) + s2) + s3;
}

// Two doubles side by side; lane-wise IEEE operations, so pairing the
// accumulators s0/s1 and s2/s3 of a dot product keeps its results.
typedef double v2 __attribute__((vector_size(16)));

inline v2 load2(const double* p) {
  v2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The upper triangle of the Gram matrix of rows [begin, end) of the
// column-major working copy, every entry the four-accumulator dot product
// dot4(column b, column a) over those rows. The rows are walked in slices
// that stay in cache, and four entries advance together; each entry still
// adds its products in the same order as one dot4 call.
void gram_block(const double* xc, std::size_t n, std::size_t p, std::size_t begin, std::size_t end, double* g) {
  constexpr std::size_t kSlice = 512;  // a multiple of four
  std::vector<v2> acc(p * p * 2, v2{0.0, 0.0});  // entry (a, b): {s0, s1}, {s2, s3}
  for (std::size_t slice = begin; slice < end; slice += kSlice) {
    const std::size_t stop = std::min(end, slice + kSlice);
    const std::size_t whole = slice + ((stop - slice) / 4) * 4;
    for (std::size_t a = 0; a < p; ++a) {
      const double* ca = xc + a * n;
      std::size_t b = a;
      for (; b + 4 <= p; b += 4) {
        const double* c0 = xc + b * n;
        const double* c1 = c0 + n;
        const double* c2 = c1 + n;
        const double* c3 = c2 + n;
        v2* s = &acc[(a * p + b) * 2];
        v2 l0 = s[0], h0 = s[1], l1 = s[2], h1 = s[3], l2 = s[4], h2 = s[5], l3 = s[6], h3 = s[7];
        for (std::size_t k = slice; k < whole; k += 4) {
          const v2 al = load2(ca + k), ah = load2(ca + k + 2);
          l0 += load2(c0 + k) * al;
          h0 += load2(c0 + k + 2) * ah;
          l1 += load2(c1 + k) * al;
          h1 += load2(c1 + k + 2) * ah;
          l2 += load2(c2 + k) * al;
          h2 += load2(c2 + k + 2) * ah;
          l3 += load2(c3 + k) * al;
          h3 += load2(c3 + k + 2) * ah;
        }
        for (std::size_t k = whole; k < stop; ++k) {  // only in the last slice
          l0[0] += c0[k] * ca[k];
          l1[0] += c1[k] * ca[k];
          l2[0] += c2[k] * ca[k];
          l3[0] += c3[k] * ca[k];
        }
        s[0] = l0, s[1] = h0, s[2] = l1, s[3] = h1, s[4] = l2, s[5] = h2, s[6] = l3, s[7] = h3;
      }
      for (; b < p; ++b) {
        const double* cb = xc + b * n;
        v2* s = &acc[(a * p + b) * 2];
        v2 l = s[0], h = s[1];
        for (std::size_t k = slice; k < whole; k += 4) {
          l += load2(cb + k) * load2(ca + k);
          h += load2(cb + k + 2) * load2(ca + k + 2);
        }
        for (std::size_t k = whole; k < stop; ++k) l[0] += cb[k] * ca[k];
        s[0] = l, s[1] = h;
      }
    }
  }
  for (std::size_t a = 0; a < p; ++a)
    for (std::size_t b = a; b < p; ++b) {
      const v2* s = &acc[(a * p + b) * 2];
      g[a * p + b] = ((s[0][0] + s[0][1]) + s[1][0]) + s[1][1];
    }
}

bool gram_path(std::size_t n_rows, std::size_t n_cols) {
  if (n_cols > kGramMaxCols) return false;
  if (n_cols != 0 && n_rows > kGramMinCells / n_cols + 1) return true;  // the product cannot overflow below
  return n_rows * n_cols >= kGramMinCells;
}

}  // namespace

double compute_dot_product_f64(std::span<const double> a, std::span<const double> b) {
  if (b.size() < a.size()) throw std::invalid_argument("second chunk shorter than the first");
  return dot4(a.data(), b.data(), a.size());
}

void elastic_net_fit(ElasticNetModel& model, const linalg::MatrixView& x, std::span<const double> y,
                     const Checkpoint& checkpoint) {
  require_targets(y.size(), x.n_rows);
  const std::size_t n = x.n_rows, p = x.n_cols;
  const double l1 = model.alpha * model.l1_ratio;
  const double l2 = (1.0 - model.l1_ratio) * model.alpha;
  const double inv_n = 1.0 / static_cast<double>(n);

  // Working copy, column-major.
  std::vector<double> mu(p, 0.0), sigma(p, 1.0);
  std::vector<char> constant(p, 0);
  double ybar = 0.0;
  if (model.fit_intercept) {
    // No floor under the spread: a column of tiny but varying values keeps
    // its share of the penalty; only a column of equal values drops out.
    linalg::ColumnScales scales = linalg::column_scales(x, true);
    mu = std::move(scales.mean);
    sigma = std::move(scales.scale);
    constant = std::move(scales.constant);
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) s += y[i];
    ybar = s * inv_n;
  }
  // Filled in tiles of rows so the row-major input is read once, not once
  // per column; every value is computed as (x - mu) * (1 / sigma).
  // Left uninitialised: every entry is written below, on the pool for large inputs.
  std::unique_ptr<double[]> xc_buffer(new double[n * p]);
  double* const xc = xc_buffer.get();
  std::vector<double> inv_sigma(p);
  for (std::size_t j = 0; j < p; ++j) inv_sigma[j] = constant[j] ? 0.0 : 1.0 / sigma[j];  // equal values: zeros
  auto fill_rows = [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const double* row = x.row(i);
      if (model.fit_intercept) {
        for (std::size_t j = 0; j < p; ++j) xc[j * n + i] = (row[j] - mu[j]) * inv_sigma[j];
      } else {
        for (std::size_t j = 0; j < p; ++j) xc[j * n + i] = row[j];
      }
    }
  };
  if (n * p < kPrepSerialCells) {
    fill_rows(0, n);
  } else {
    linalg::for_blocks(n, kPrepTileRows, [&](std::size_t, std::size_t begin, std::size_t end) { fill_rows(begin, end); });
  }
  std::vector<double> yc(n);
  for (std::size_t i = 0; i < n; ++i) yc[i] = model.fit_intercept ? y[i] - ybar : y[i];

  std::vector<double> v(p, 0.0);
  std::uint64_t k0 = 0;
  if (checkpoint) {
    if (auto saved = checkpoint.load()) {
      if (saved->weights.size() == p) v = saved->weights;
      k0 = std::min(model.max_iter, saved->iteration);
    }
  }

  const bool use_gram = gram_path(n, p);
  std::vector<double> g, c, q, r;
  if (use_gram) {
    g.assign(p * p, 0.0);
    c.assign(p, 0.0);
    const std::size_t block = std::min(std::max<std::size_t>(n, 1), kGramBlock);
    struct Part {
      std::vector<double> g, c;
    };
    auto parts = linalg::map_blocks<Part>(n, block, [&](std::size_t begin, std::size_t end) {
      Part part{std::vector<double>(p * p, 0.0), std::vector<double>(p, 0.0)};
      const std::size_t len = end - begin;
      gram_block(xc, n, p, begin, end, part.g.data());
      for (std::size_t a = 0; a < p; ++a) part.c[a] = dot4(yc.data() + begin, xc + a * n + begin, len);
      return part;
    });
    for (const Part& part : parts)
      for (std::size_t a = 0; a < p; ++a) {
        for (std::size_t b = a; b < p; ++b) g[a * p + b] = part.g[a * p + b] + g[a * p + b];
        c[a] = part.c[a] + c[a];
      }
    for (std::size_t a = 0; a < p; ++a)
      for (std::size_t b = a + 1; b < p; ++b) g[b * p + a] = g[a * p + b];
  } else {
    q.resize(p);
    for (std::size_t j = 0; j < p; ++j) q[j] = dot4(xc + j * n, xc + j * n, n);
    r = yc;
    for (std::size_t j = 0; j < p; ++j) {
      if (v[j] == 0.0) continue;
      const double* col = xc + j * n;
      for (std::size_t i = 0; i < n; ++i) r[i] -= col[i] * v[j];
    }
  }

  // Residual-path chunks above the serial cut-off; their partial dot products
  // are added in chunk order, so the result never depends on the pool.
  const bool chunked = !use_gram && n >= kResidualSerialRows;
  const std::size_t chunk = std::max((n + 7) / 8, kResidualMinChunk);
  const std::size_t n_chunks = chunked ? linalg::block_count(n, chunk) : 0;
  std::vector<double> partial(n_chunks);

  auto column_residual_dot = [&](const double* col) {
    if (!chunked) return dot4(col, r.data(), n);
    linalg::for_blocks(n, chunk, [&](std::size_t b, std::size_t begin, std::size_t end) {
      partial[b] = compute_dot_product_f64({col + begin, end - begin}, {r.data() + begin, end - begin});
    });
    double s = 0.0;
    for (double part : partial) s += part;
    return s;
  };
  auto update_residual = [&](const double* col, double delta) {
    if (!chunked) {
      for (std::size_t i = 0; i < n; ++i) r[i] = r[i] - col[i] * delta;
      return;
    }
    const double neg = -delta;
    linalg::for_blocks(n, chunk, [&](std::size_t, std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) r[i] = r[i] + col[i] * neg;
    });
  };

  const double yy = dot4(yc.data(), yc.data(), n);
  const GramDescent gram{g, c, p, static_cast<double>(n), l1, l2, yy};
  auto duality_gap = [&]() {
    if (use_gram) return gram.duality_gap(v);
    double dual = 0.0;
    for (std::size_t j = 0; j < p; ++j)
      dual = std::max(dual, std::fabs(column_residual_dot(xc + j * n) - l2 * static_cast<double>(n) * v[j]));
    return elastic_net_gap(static_cast<double>(n), l1, l2, dot4(r.data(), r.data(), n), dot4(r.data(), yc.data(), n),
                           dual, v);
  };

  sys::InterruptEvery interrupts;
  for (std::uint64_t k = k0; k < model.max_iter;) {
    interrupts.add(static_cast<std::uint64_t>(p) * (use_gram ? p : n));
    ++k;
    double m = 0.0;
    if (use_gram) {
      m = gram.sweep(v);
    } else {
      for (std::size_t j = 0; j < p; ++j) {
        const double dj = q[j];
        if (dj <= 0.0) continue;  // a column of zeros; a NaN norm takes part
        const double rho = (q[j] * v[j] + column_residual_dot(xc + j * n)) * inv_n;
        const double v_new = coordinate_step(rho, dj, inv_n, l1, l2);
        const double delta = v_new - v[j];
        if (delta != 0.0 && !std::isnan(delta)) {  // every change counts, however small its units
          v[j] = v_new;
          update_residual(xc + j * n, delta);
          m = std::max(m, std::fabs(delta));
        }
      }
    }
    model.n_iter = k;
    if (descent_converged(m, v, model.tol, l1, yy, duality_gap)) break;
    if (checkpoint && k % 20 == 0) checkpoint.save(v, k);
  }
  if (checkpoint) checkpoint.clear();

  std::vector<double> coef(p);
  double intercept = 0.0;
  if (model.fit_intercept) {
    for (std::size_t j = 0; j < p; ++j) coef[j] = v[j] / sigma[j];
    intercept = ybar - linalg::linalg_dot(coef, mu);
  } else {
    coef = v;
  }
  model.coef = std::move(coef);
  model.intercept = intercept;
}

std::vector<double> linear_predict(const ElasticNetModel& model, const linalg::MatrixView& x) {
  std::vector<double> out = linalg::linalg_matvec(x, model.coef);
  for (double& o : out) o += model.intercept;
  return out;
}

void elastic_net_fold_fit(ElasticNetModel& model, const linalg::MatrixView& x, std::span<const double> y) {
  elastic_net_fit(model, x, y);
}
std::vector<double> elastic_net_fold_predict(const ElasticNetModel& model, const linalg::MatrixView& x) {
  return linear_predict(model, x);
}

}  // namespace zq::ml::linear
