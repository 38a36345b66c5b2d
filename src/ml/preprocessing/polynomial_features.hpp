// Polynomial features: every product of the input columns up to a total
// degree, in the order of the non-decreasing column sequences that make them.
#pragma once
#include "ml/preprocessing/row_passes.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::preprocessing {

struct PolynomialFeatures {
  // n_terms x width exponents, one term per output column.
  std::vector<std::uint64_t> exponents;
  std::uint64_t n_terms = 0;
  std::uint64_t degree = 2;
  std::uint64_t width = 0;  // input columns of the last fit
  bool interaction_only = false;
  bool include_bias = true;
};

// The number of terms for `n_cols` inputs, refused (InputError) when the
// terms could not be held in memory.
std::uint64_t polynomial_term_count(const PolynomialFeatures& p, std::uint64_t n_cols);
void polynomial_features_fit(PolynomialFeatures& p, std::uint64_t n_cols);
// n_rows x n_terms; X must have the fitted width once there are terms. The
// size is checked (InputError when too large) before anything is written.
std::size_t polynomial_features_output_cells(const PolynomialFeatures& p, const MatrixView& x);
void polynomial_features_transform_into(const PolynomialFeatures& p, const MatrixView& x, std::span<double> out);
std::vector<double> polynomial_features_transform(const PolynomialFeatures& p, const MatrixView& x);
std::vector<double> polynomial_features_fit_transform(PolynomialFeatures& p, const MatrixView& x);

}  // namespace zq::ml::preprocessing
