// Dense kernels: dot products, matrix-vector products, the Gram matrix and
// column statistics. Each picks a serial loop, a block-parallel loop or the
// BLAS product by fixed size thresholds; the thresholds and the order in which
// partial results are combined fix the floating-point results.
#pragma once

#include "ml/linalg/matrix.hpp"

#include <span>
#include <vector>

namespace zq::ml::linalg {

// Eight accumulators over min(len a, len b) products.
double linalg_dot(std::span<const double> a, std::span<const double> b);

// w += delta * x over min(len x, len w) entries, then linalg_dot(x, w) of the
// updated w, in one pass: the same value as the update followed by the dot.
double linalg_axpy_dot(double delta, std::span<const double> x, std::span<double> w);

// out[i] = dot(row i, w); out must hold n_rows entries.
void linalg_matvec(const MatrixView& x, std::span<const double> w, std::span<double> out);
std::vector<double> linalg_matvec(const MatrixView& x, std::span<const double> w);

// dot(row i, w) + b.
double linear_predict_row(const MatrixView& x, std::span<const double> w, double b, std::size_t i);

// out[j] = sum_i X[i][j] * v[i] for j < n_cols; v holds at least n_rows values.
void linalg_matvec_t(const MatrixView& x, std::span<const double> v, std::span<double> out);
// As linalg_matvec_t, with the edge rules of the least-squares callers.
void linalg_xt_y(const MatrixView& x, std::span<const double> y, std::span<double> out);

// out[0..p*p) = X^T X, full and exactly symmetric.
void linalg_gram_matrix(const MatrixView& x, std::span<double> out);
// How many p x p partial sums linalg_gram_matrix keeps besides `out` for an
// n x p matrix, for callers that check the width against memory first.
std::size_t linalg_gram_partials(std::size_t n, std::size_t p);

std::vector<double> linalg_column_means(const MatrixView& x);
// Population deviations about `means`, floored at 1e-15.
std::vector<double> linalg_column_stds(const MatrixView& x, std::span<const double> means);

}  // namespace zq::ml::linalg
