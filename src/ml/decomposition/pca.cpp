#include "ml/decomposition/pca.hpp"

#include "ml/decomposition/projection.hpp"
#include "ml/linalg/block_products.hpp"
#include "ml/linalg/decomposition.hpp"
#include "ml/linalg/kernels.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/preprocessing/row_passes.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace zq::ml::decomposition {

namespace {

using preprocessing::floor_1e15;

constexpr std::size_t kParallelCentreCells = 100000;
constexpr std::size_t kParallelSquaresCells = 200000;
constexpr std::size_t kCentreBlockRows = 4096;

struct Fitted {
  std::vector<double> components, variance, ratio, singular;
};

// Xc = X − mean in a buffer left uninitialised (every value is written), and
// the sum of the squares of its values, both in one pass over X. The sum is
// that of sum_of_squares: in index order on the calling thread, or per block
// of rows with the blocks added in order.
struct Centred {
  std::unique_ptr<double[]> values;
  double squares = 0.0;
};

Centred centred(const MatrixView& x, const std::vector<double>& mean, std::size_t centre_cells,
                std::size_t squares_cells) {
  Centred c{std::unique_ptr<double[]>(new double[x.size()]), 0.0};
  const std::size_t d = x.n_cols;
  double* out = c.values.get();
  auto rows = [&](std::size_t begin, std::size_t end) {
    double s = 0.0;
    for (std::size_t i = begin; i < end; ++i)
      for (std::size_t j = 0; j < d; ++j) {
        const double v = x.values[i * d + j] - mean[j];
        out[i * d + j] = v;
        s += v * v;
      }
    return s;
  };
  if (x.size() < centre_cells) {
    c.squares = rows(0, x.n_rows);
  } else if (x.size() >= squares_cells) {
    for (double part : linalg::map_blocks<double>(x.n_rows, kCentreBlockRows, rows)) c.squares += part;
  } else {
    linalg::for_blocks(x.n_rows, kCentreBlockRows, [&](std::size_t, std::size_t b, std::size_t e) { rows(b, e); });
    c.squares = sum_of_squares(MatrixView{out, x.n_rows, d}, squares_cells);
  }
  return c;
}

Fitted covariance_solver(const MatrixView& x, const std::vector<double>& mean, std::size_t k, double q) {
  const std::size_t d = x.n_cols;
  const double n = static_cast<double>(x.n_rows), inv_q = 1.0 / q;
  std::vector<double> g(d * d);
  linalg::linalg_gram_matrix(x, g);
  double trace = 0.0;
  for (std::size_t a = 0; a < d; ++a) {
    for (std::size_t b = 0; b < d; ++b) g[a * d + b] = (g[a * d + b] - mean[a] * n * mean[b]) * inv_q;
    trace += g[a * d + a];
  }
  linalg::EigenResult eig = linalg::linalg_symmetric_eigen(g, d);
  const std::vector<std::size_t> order = eigen_order(eig.values);
  Fitted f;
  f.components.resize(k * d);
  for (std::size_t i = 0; i < k; ++i) {
    const std::size_t t = order[i];
    for (std::size_t j = 0; j < d; ++j) f.components[i * d + j] = eig.vectors[j * d + t];
    const double ev = eig.values[t] > 0.0 ? eig.values[t] : 0.0;
    f.variance.push_back(ev);
    f.singular.push_back(std::sqrt(ev * q));
    f.ratio.push_back(ev / floor_1e15(trace));
  }
  return f;
}

Fitted from_svd(linalg::SvdResult svd, double squares, double q) {
  Fitted f;
  f.components = std::move(svd.vt);
  f.singular = svd.s;
  for (double s : svd.s) {
    f.variance.push_back(s * s / q);
    f.ratio.push_back(f.variance.back() / floor_1e15(squares / q));
  }
  return f;
}

}  // namespace

PcaSolver pca_choose_solver(const std::string& text, std::size_t n, std::size_t d, std::size_t k) {
  const bool tall = d <= n / 4;  // n >= 4d, without overflow
  if (text == "full") return PcaSolver::Full;
  if (text == "randomized") return PcaSolver::Randomized;
  if (text == "covariance_eigh") return tall ? PcaSolver::Covariance : PcaSolver::Full;
  if (3 * k < d && d >= 200 && tall) return PcaSolver::Randomized;
  return tall ? PcaSolver::Covariance : PcaSolver::Full;
}

void pca_fit_impl(Pca& p, const MatrixView& x) {
  const char* span = "PCA.fit";
  preprocessing::tracked_fit(span, preprocessing::matrix_fit_fingerprint(span, p.n_components, x),
                             [&] { pca_fit(p, x); });
}

void pca_fit(Pca& p, const MatrixView& x) {
  const std::size_t n = x.n_rows, d = x.n_cols;
  const std::size_t k = std::min<std::uint64_t>({p.n_components, n, d});
  const double q = static_cast<double>(n > 1 ? n - 1 : 1);
  std::vector<double> mean = linalg::linalg_column_means(x);
  Fitted f;
  switch (pca_choose_solver(p.svd_solver, n, d, k)) {
    case PcaSolver::Covariance: f = covariance_solver(x, mean, k, q); break;
    case PcaSolver::Full: {
      const Centred xc = centred(x, mean, SIZE_MAX, SIZE_MAX);
      f = from_svd(linalg::linalg_power_svd({xc.values.get(), x.size()}, n, d, k, 100), xc.squares, q);
      break;
    }
    case PcaSolver::Randomized: {
      const Centred xc = centred(x, mean, kParallelCentreCells, kParallelSquaresCells);
      const std::size_t over = std::min<std::size_t>(k >= d ? 0 : d - k, 10);
      const std::size_t iters = n / 10 < d ? 6 : 4;  // n < 10d
      f = from_svd(linalg::linalg_randomized_svd({xc.values.get(), x.size()}, n, d, k, over, iters), xc.squares, q);
      break;
    }
  }
  p.n_features = d;
  p.mean = std::move(mean);
  p.components = std::move(f.components);
  p.explained_variance = std::move(f.variance);
  p.explained_variance_ratio = std::move(f.ratio);
  p.singular_values = std::move(f.singular);
  p.components_dot_mean.clear();
  const std::size_t rows = std::min(p.components.size() / std::max<std::size_t>(d, 1), k);
  for (std::size_t i = 0; i < rows; ++i) {
    double s = 0.0;
    for (std::size_t j = 0; j < d; ++j) s += p.components[i * d + j] * p.mean[j];
    p.components_dot_mean.push_back(s);
  }
}

std::size_t pca_kept(const Pca& p) { return std::min<std::uint64_t>(p.singular_values.size(), p.n_components); }

std::vector<double> pca_transform(const Pca& p, const MatrixView& x) {
  return preprocessing::to_vector(x.n_rows * pca_kept(p), [&](std::span<double> out) { pca_transform_into(p, x, out); });
}

void pca_transform_into(const Pca& p, const MatrixView& x, std::span<double> out) {
  const std::size_t n = x.n_rows, m = pca_kept(p);
  if (n == 0 || m == 0) return;
  preprocessing::require_fitted_width(p.n_features, x);
  std::vector<double> scale(m, 1.0);
  if (p.whiten)
    for (std::size_t j = 0; j < m; ++j) scale[j] = 1.0 / std::sqrt(floor_1e15(p.explained_variance[j]));
  // One pass: each row block's projections are centred and scaled while in cache.
  linalg::for_row_block_products(x.values, n, x.n_cols, p.components.data(), m,
                                 [&](std::size_t begin, std::size_t end, const double* proj) {
                                   for (std::size_t i = begin; i < end; ++i)
                                     for (std::size_t j = 0; j < m; ++j)
                                       out[i * m + j] = (proj[(i - begin) * m + j] - p.components_dot_mean[j]) * scale[j];
                                 });
}

std::vector<double> pca_fit_transform(Pca& p, const MatrixView& x) {
  pca_fit(p, x);
  return pca_transform(p, x);
}

std::vector<double> pca_inverse_transform(const Pca& p, const MatrixView& z) {
  const std::size_t n = z.n_rows, dim = p.n_features, k = pca_kept(p);
  if (n == 0 || dim == 0) return {};
  std::vector<double> out(n * dim);
  if (k == 0) {
    if (z.n_cols != 0) require_feature_count(k, z.n_cols);
    for (std::size_t i = 0; i < n; ++i) std::copy(p.mean.begin(), p.mean.end(), out.begin() + static_cast<std::ptrdiff_t>(i * dim));
    return out;
  }
  require_feature_count(k, z.n_cols);
  std::vector<double> unwhitened;
  std::span<const double> zs{z.values, z.size()};
  if (p.whiten) {
    unwhitened.assign(zs.begin(), zs.end());
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < k; ++j) unwhitened[i * k + j] *= std::sqrt(floor_1e15(p.explained_variance[j]));
    zs = unwhitened;
  }
  linalg::linalg_matrix_product(zs, n, k, std::span<const double>(p.components.data(), k * dim), dim, out);
  linalg::for_blocks(n, kCentreBlockRows, [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      for (std::size_t j = 0; j < dim; ++j) out[i * dim + j] += p.mean[j];
  });
  return out;
}

}  // namespace zq::ml::decomposition
