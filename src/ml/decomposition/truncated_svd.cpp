#include "ml/decomposition/truncated_svd.hpp"

#include "ml/decomposition/projection.hpp"
#include "ml/linalg/cross_products.hpp"
#include "ml/linalg/decomposition.hpp"
#include "ml/preprocessing/row_passes.hpp"

#include <algorithm>
#include <cmath>

namespace zq::ml::decomposition {

void truncated_svd_fit_impl(TruncatedSvd& s, const MatrixView& x) {
  const char* span = "TruncatedSVD.fit";
  preprocessing::tracked_fit(span, preprocessing::matrix_fit_fingerprint(span, s.n_components, x),
                             [&] { truncated_svd_fit(s, x); });
}

void truncated_svd_fit(TruncatedSvd& s, const MatrixView& x) {
  const std::size_t n = x.n_rows, d = x.n_cols;
  const std::size_t k = std::min<std::uint64_t>({s.n_components, n, d});
  // XᵀX, brought into range by one power of two, and its leading
  // eigenpairs by LAPACK. Its trace is the total sum of squares.
  linalg::CrossProducts c;
  if (k > 0) c = linalg::cross_products_in_range(x, {}, false, true);
  const double scale = k > 0 ? c.scale[0] : 1.0;
  linalg::EigenResult eig;
  if (k > 0) eig = linalg::linalg_symmetric_eigen(c.gram, d, k);
  const std::vector<std::size_t> order = eigen_order(eig.values);
  // The total in the scaled units, where the shares of tiny data do not underflow.
  double total = 0.0;
  for (std::size_t j = 0; k > 0 && j < d; ++j) total += c.gram[j * d + j];
  const double dof = static_cast<double>(n) - 1.0;
  const std::size_t found = eig.values.size();
  TruncatedSvd fitted = s;
  fitted.components.assign(found * d, 0.0);
  fitted.singular_values.clear();
  fitted.explained_variance.clear();
  fitted.explained_variance_ratio.clear();
  for (std::size_t i = 0; i < found; ++i) {
    const std::size_t t = order[i];
    // Unscaled after the root: the square of the scale of subnormal data overflows.
    const double sv = eig.values[t] > 0.0 ? std::sqrt(eig.values[t]) / scale : 0.0;
    for (std::size_t j = 0; j < d; ++j) fitted.components[i * d + j] = eig.vectors[j * found + t];
    fitted.singular_values.push_back(sv);
    fitted.explained_variance.push_back(sv * sv / dof);
    // One row has no sample variance (n - 1 = 0): its ratio stays the
    // quotient of the two undefined variances.
    fitted.explained_variance_ratio.push_back(
        dof > 0.0 ? variance_ratio(eig.values[t] > 0.0 ? eig.values[t] : 0.0, total)
                  : variance_ratio(fitted.explained_variance.back(), total / (scale * scale) / dof));
  }
  orient_components(fitted.components, found, d);
  fitted.n_features = d;
  s = std::move(fitted);
}

std::size_t truncated_svd_kept(const TruncatedSvd& s) {
  return std::min<std::uint64_t>(s.singular_values.size(), s.n_components);
}

void truncated_svd_transform_into(const TruncatedSvd& s, const MatrixView& x, std::span<double> out) {
  const std::size_t n = x.n_rows, m = truncated_svd_kept(s);
  if (n == 0 || m == 0) return;
  preprocessing::require_fitted_width(s.n_features, x);
  project_rows(x, s.components, m, out);
}

std::vector<double> truncated_svd_transform(const TruncatedSvd& s, const MatrixView& x) {
  return preprocessing::to_vector(x.n_rows * truncated_svd_kept(s),
                                  [&](std::span<double> out) { truncated_svd_transform_into(s, x, out); });
}

}  // namespace zq::ml::decomposition
