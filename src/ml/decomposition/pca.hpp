// Principal component analysis: the column means, then the leading
// directions of the centred data by one of three solvers (covariance
// eigen-decomposition, power-iteration SVD, randomized SVD).
#pragma once
#include "ml/linalg/matrix.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zq::ml::decomposition {

using linalg::MatrixView;

struct Pca {
  std::vector<double> components;  // k x n_features, one component per row
  std::vector<double> explained_variance;
  std::vector<double> explained_variance_ratio;
  std::vector<double> singular_values;
  std::vector<double> mean;
  std::string svd_solver = "auto";
  std::vector<double> components_dot_mean;
  std::uint64_t n_components = 2;
  std::uint64_t n_features = 0;
  bool whiten = false;
};

enum class PcaSolver { Covariance, Full, Randomized };
// The solver the text and the shape select.
PcaSolver pca_choose_solver(const std::string& text, std::size_t n, std::size_t d, std::size_t k);

void pca_fit_impl(Pca& p, const MatrixView& x);  // fingerprinted, recorded
void pca_fit(Pca& p, const MatrixView& x);
// Components kept by transform: min(fitted, n_components).
std::size_t pca_kept(const Pca& p);
// n x kept, into a caller's buffer or as a new vector.
void pca_transform_into(const Pca& p, const MatrixView& x, std::span<double> out);
std::vector<double> pca_transform(const Pca& p, const MatrixView& x);
std::vector<double> pca_fit_transform(Pca& p, const MatrixView& x);
// Z (n x kept) back to feature space; with whiten the scale is undone first.
std::vector<double> pca_inverse_transform(const Pca& p, const MatrixView& z);

}  // namespace zq::ml::decomposition
