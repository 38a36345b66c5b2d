#include "ml/decomposition/pca.hpp"

#include "core/sys/interrupt.hpp"

#include "ml/decomposition/projection.hpp"
#include "ml/linalg/block_products.hpp"
#include "ml/linalg/cross_products.hpp"
#include "ml/linalg/decomposition.hpp"
#include "ml/linalg/kernels.hpp"
#include "ml/linalg/lapack.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/preprocessing/row_passes.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace zq::ml::decomposition {

namespace {

constexpr std::size_t kCentreBlockRows = 4096;

struct Fitted {
  std::vector<double> components, variance, ratio, singular;
};

// The mean corrected by what centring by the column means left over (so
// data far from 0 keep the digits of their spread), and the power of two
// that brings the largest centred value near 1 (the decomposition then sees
// no overflow or underflow): one pass over blocks of rows on the pool, their
// sums added in block order. Returns the scale.
double correct_mean(const MatrixView& x, std::vector<double>& mean) {
  const std::size_t n = x.n_rows, d = x.n_cols;
  // What centring by the column means leaves in each column, and the largest
  // centred value (which sets the scale; the correction is far too small to
  // change its power of two).
  struct Left {
    std::vector<double> sum;
    double largest = 0.0;
  };
  auto left = linalg::map_blocks<Left>(n, kCentreBlockRows, [&](std::size_t b, std::size_t e) {
    Left l{std::vector<double>(d, 0.0), 0.0};
    for (std::size_t i = b; i < e; ++i)
      for (std::size_t j = 0; j < d; ++j) {
        const double v = x.values[i * d + j] - mean[j];
        l.sum[j] += v;
        l.largest = std::max(l.largest, std::fabs(v));
      }
    return l;
  });
  const double inv_n = 1.0 / static_cast<double>(n);
  std::vector<double> shift(d, 0.0);
  double top = 0.0;
  for (const Left& l : left) {
    for (std::size_t j = 0; j < d; ++j) shift[j] += l.sum[j];
    top = std::max(top, l.largest);
  }
  for (std::size_t j = 0; j < d; ++j) mean[j] += shift[j] * inv_n;
  return linalg::power_of_two_for(top);
}

// Xc = (X − mean) · scale in a buffer of its own, with the mean and scale of
// correct_mean and the sum of the squares of the scaled values.
struct Centred {
  std::unique_ptr<double[]> values;  // not zero-filled first: every value is written, on the pool
  double squares = 0.0;
  double scale = 1.0;
};

Centred centred(const MatrixView& x, std::vector<double>& mean) {
  const std::size_t n = x.n_rows, d = x.n_cols;
  Centred c;
  c.scale = correct_mean(x, mean);
  c.values.reset(new double[x.size()]);
  const std::vector<double> squares = linalg::map_blocks<double>(n, kCentreBlockRows, [&](std::size_t b, std::size_t e) {
    double sq = 0.0;
    for (std::size_t i = b; i < e; ++i)
      for (std::size_t j = 0; j < d; ++j) {
        const double v = (x.values[i * d + j] - mean[j]) * c.scale;
        c.values[i * d + j] = v;
        sq += v * v;
      }
    return sq;
  });
  for (double part : squares) c.squares += part;
  return c;
}

Fitted from_svd(linalg::SvdResult svd, std::size_t k, std::size_t d, double squares, double scale, double q);

// The full solver on tall data: the SVD of Xc's R factor, which has Xc's
// singular values and right vectors exactly, by a tall-skinny QR. Blocks
// of rows, each centred and scaled into a column-major buffer of its own
// while in cache, are factored on the pool; their R factors, stacked in
// block order, are factored once more and that R goes to the SVD. Xc
// itself is never held whole, and no left vector is formed.
Fitted tall_full_solver(const MatrixView& x, std::vector<double>& mean, std::size_t k, double q) {
  const std::size_t n = x.n_rows, d = x.n_cols;
  const double scale = correct_mean(x, mean);
  const std::size_t rows = std::max<std::size_t>(kCentreBlockRows, 4 * d);
  const std::size_t blocks = linalg::block_count(n, rows);
  // Block b's factor holds min(its rows, d) rows, at offset b · d of the stack.
  std::size_t stacked = 0;
  for (std::size_t b = 0; b < blocks; ++b) stacked += std::min(std::min(rows, n - b * rows), d);
  std::vector<double> stack(stacked * d, 0.0);
  const std::vector<double> squares = linalg::map_blocks<double>(n, rows, [&](std::size_t begin, std::size_t end) {
    sys::check_interrupt();
    const std::size_t m = end - begin, r = std::min(m, d), b = begin / rows;
    std::vector<double> block(m * d);
    double sq = 0.0;
    for (std::size_t i = begin; i < end; ++i)
      for (std::size_t j = 0; j < d; ++j) {
        const double v = (x.values[i * d + j] - mean[j]) * scale;
        block[j * m + (i - begin)] = v;
        sq += v * v;
      }
    std::vector<double> tau;
    linalg::lapack::householder_qr(m, d, block.data(), m, tau);
    for (std::size_t j = 0; j < d; ++j)
      for (std::size_t i = 0; i <= j && i < r; ++i) stack[j * stacked + b * d + i] = block[j * m + i];
    return sq;
  });
  double total = 0.0;
  for (double part : squares) total += part;
  return from_svd(linalg::linalg_tall_svd_right(stack.data(), stacked, d), k, d, total, scale, q);
}

// The covariance's leading eigenpairs: the centred cross products (two
// passes per block of rows, blocks combined by Chan's update, never
// E[xxᵀ] − E[x]E[x]ᵀ), decomposed by LAPACK.
Fitted covariance_solver(const MatrixView& x, std::vector<double>& mean, std::size_t k, double q) {
  const std::size_t d = x.n_cols;
  const linalg::CrossProducts c = linalg::cross_products_in_range(x, {}, true, true);
  mean = c.mean;
  const double scale = c.scale.empty() ? 1.0 : c.scale[0];
  double trace = 0.0;
  for (std::size_t a = 0; a < d; ++a) trace += c.gram[a * d + a];
  linalg::EigenResult eig = linalg::linalg_symmetric_eigen(c.gram, d, k);
  const std::vector<std::size_t> order = eigen_order(eig.values);
  const std::size_t found = eig.values.size();
  Fitted f;
  f.components.resize(k * d);
  for (std::size_t i = 0; i < k && i < found; ++i) {
    const std::size_t t = order[i];
    for (std::size_t j = 0; j < d; ++j) f.components[i * d + j] = eig.vectors[j * found + t];
    // Unscaled after the root: the square of the scale of subnormal data overflows.
    const double sv = eig.values[t] > 0.0 ? std::sqrt(eig.values[t]) / scale : 0.0;
    f.variance.push_back(sv * sv / q);
    f.singular.push_back(sv);
    // The ratio in the scaled units: the variances of tiny data underflow
    // where their shares do not.
    f.ratio.push_back(variance_ratio(eig.values[t] > 0.0 ? eig.values[t] : 0.0, trace));
  }
  return f;
}

Fitted from_svd(linalg::SvdResult svd, std::size_t k, std::size_t d, double squares, double scale, double q) {
  Fitted f;
  const std::size_t kept = std::min(k, svd.k);
  f.components.assign(svd.vt.begin(), svd.vt.begin() + static_cast<std::ptrdiff_t>(kept * d));
  for (std::size_t i = 0; i < kept; ++i) {
    const double s = svd.s[i] / scale;
    f.singular.push_back(s);
    f.variance.push_back(s * s / q);
    // The ratio in the scaled units: the variances of tiny data underflow
    // where their shares do not.
    f.ratio.push_back(variance_ratio(svd.s[i] * svd.s[i], squares));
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
  // Column sums that overflow leave no centre to measure from: the fit
  // stops with the means it has, which the caller refuses in words.
  const bool centred_ok = std::all_of(mean.begin(), mean.end(), [](double m) { return std::isfinite(m); });
  if (n > 0 && k > 0 && centred_ok) {
    switch (pca_choose_solver(p.svd_solver, n, d, k)) {
      case PcaSolver::Covariance: f = covariance_solver(x, mean, k, q); break;
      case PcaSolver::Full: {
        if (n / 2 >= d) {  // tall: n >= 2d
          f = tall_full_solver(x, mean, k, q);
          break;
        }
        Centred xc = centred(x, mean);
        f = from_svd(linalg::linalg_thin_svd(xc.values.get(), n, d, false), k, d, xc.squares, xc.scale, q);
        break;
      }
      case PcaSolver::Randomized: {
        const Centred xc = centred(x, mean);
        const std::size_t over = std::min<std::size_t>(k >= d ? 0 : d - k, 10);
        const std::size_t iters = n / 10 < d ? 6 : 4;  // n < 10d
        f = from_svd(linalg::linalg_randomized_svd({xc.values.get(), x.size()}, n, d, k, over, iters), k, d,
                     xc.squares, xc.scale, q);
        break;
      }
    }
    // A direction without variance (one row, constant data) is no
    // direction: its component is zeros, and rows project onto it as 0.
    for (std::size_t i = 0; i < f.singular.size(); ++i)
      if (f.singular[i] == 0.0) std::fill_n(f.components.begin() + static_cast<std::ptrdiff_t>(i * d), d, 0.0);
    orient_components(f.components, f.variance.size(), d);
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
  if (p.whiten) {
    const double floor = whitening_floor(p.explained_variance);
    for (std::size_t j = 0; j < m; ++j) scale[j] = 1.0 / std::sqrt(std::max(p.explained_variance[j], floor));
  }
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
    const double floor = whitening_floor(p.explained_variance);
    unwhitened.assign(zs.begin(), zs.end());
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < k; ++j)
        unwhitened[i * k + j] *= std::sqrt(std::max(p.explained_variance[j], floor));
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
