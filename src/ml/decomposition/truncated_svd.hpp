// Truncated SVD: the leading eigenvectors of the uncentred Gram matrix as
// components, the square roots of their eigenvalues as singular values.
#pragma once
#include "ml/linalg/matrix.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::decomposition {

using linalg::MatrixView;

struct TruncatedSvd {
  std::vector<double> components;  // k x n_features
  std::vector<double> singular_values;
  std::vector<double> explained_variance;
  std::vector<double> explained_variance_ratio;
  std::uint64_t n_components = 2;
  std::uint64_t n_features = 0;
};

void truncated_svd_fit_impl(TruncatedSvd& s, const MatrixView& x);  // fingerprinted, recorded
void truncated_svd_fit(TruncatedSvd& s, const MatrixView& x);
std::size_t truncated_svd_kept(const TruncatedSvd& s);
void truncated_svd_transform_into(const TruncatedSvd& s, const MatrixView& x, std::span<double> out);
std::vector<double> truncated_svd_transform(const TruncatedSvd& s, const MatrixView& x);

}  // namespace zq::ml::decomposition
