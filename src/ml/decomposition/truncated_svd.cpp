#include "ml/decomposition/truncated_svd.hpp"

#include "ml/decomposition/projection.hpp"
#include "ml/linalg/decomposition.hpp"
#include "ml/linalg/kernels.hpp"
#include "ml/linalg/square_budget.hpp"
#include "ml/preprocessing/row_passes.hpp"

#include <algorithm>
#include <cmath>

namespace zq::ml::decomposition {

namespace {
constexpr std::size_t kParallelSquaresCells = 100000;
}  // namespace

void truncated_svd_fit_impl(TruncatedSvd& s, const MatrixView& x) {
  const char* span = "TruncatedSVD.fit";
  preprocessing::tracked_fit(span, preprocessing::matrix_fit_fingerprint(span, s.n_components, x),
                             [&] { truncated_svd_fit(s, x); });
}

void truncated_svd_fit(TruncatedSvd& s, const MatrixView& x) {
  const std::size_t n = x.n_rows, d = x.n_cols;
  // XᵀX, the solver's working copy of it and its eigenvectors: a few
  // megabytes of wide rows would otherwise ask for terabytes.
  linalg::require_square_matrices(d, 3 + linalg::linalg_gram_partials(n, d));
  std::vector<double> g(d * d);
  linalg::linalg_gram_matrix(x, g);
  linalg::EigenResult eig = linalg::linalg_symmetric_eigen(g, d);
  const std::size_t k = std::min<std::uint64_t>({s.n_components, n, d});
  const std::vector<std::size_t> order = eigen_order(eig.values);
  const double dof = static_cast<double>(n) - 1.0;
  const double total = sum_of_squares(x, kParallelSquaresCells);
  const double denom = preprocessing::floor_1e15(total / dof);
  TruncatedSvd fitted = s;
  fitted.components.assign(k * d, 0.0);
  fitted.singular_values.clear();
  fitted.explained_variance.clear();
  fitted.explained_variance_ratio.clear();
  for (std::size_t i = 0; i < k; ++i) {
    const std::size_t t = order[i];
    const double sv = std::sqrt(eig.values[t] > 0.0 ? eig.values[t] : 0.0);
    for (std::size_t j = 0; j < d; ++j) fitted.components[i * d + j] = eig.vectors[j * d + t];
    fitted.singular_values.push_back(sv);
    fitted.explained_variance.push_back(sv * sv / dof);
    fitted.explained_variance_ratio.push_back(fitted.explained_variance.back() / denom);
  }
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
