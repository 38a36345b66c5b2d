// Least squares and ridge regression, as every linear fit of the library
// solves them (LinearRegression, Ridge, RidgeClassifier, their JSON commands
// and the searches' fold shortcuts).
//
// The problem: for each target y, w and b minimising
// ‖y − X w − b‖² + alpha ‖w‖² (b = 0 without an intercept). It is posed on
// the centred columns (when there is an intercept) brought to unit size, and
// so is y: the rank decision then does not depend on a column's units, and
// the predictions are those of numpy's lstsq on that centred, unit-size
// problem. A column with no spread (a constant column beside an intercept,
// an all-zero column without one) gets the coefficient 0 and takes no part.
//
// - Normal equations, when a test on the data says they are safe: the
//   unit-size normal matrix is factored by Cholesky and kept only when its
//   estimated reciprocal condition number is at least kNormalEquationsRcond.
// - Otherwise LAPACK's SVD least squares (dgelsd) with singular values below
//   eps · max(rows, columns) times the largest counting as zero: a column
//   that depends on others gets its minimum-norm share (two equal columns
//   share their coefficient equally), as numpy's and scikit-learn's solvers
//   give. Tall problems are first reduced by Householder QR of blocks of rows
//   on the pool. Ridge goes the same way with the penalty as extra rows.
// - Penalised problems with more columns than rows are solved in their n × n
//   form, K = Xc Xcᵀ + alpha I, by the same test, or else as the minimum-norm
//   solution of [Xc / √alpha, I] (which is the ridge solution).
#pragma once

#include "ml/linalg/cross_products.hpp"
#include "ml/linalg/matrix.hpp"

#include <optional>
#include <vector>

namespace zq::ml::linalg {

// The normal equations are used when their estimated reciprocal condition
// number is at least this: their error is then below 1e-10 of the solution's
// size, near what the SVD solver itself leaves.
inline constexpr double kNormalEquationsRcond = 1e-5;

enum class SolvePath {
  Auto,     // the normal equations where the test allows, else the SVD solver
  General,  // always the SVD solver (tests compare the two)
};

struct LinearProblem {
  MatrixView x;
  ExtraColumns targets;  // targets.count targets of x.n_rows values each
  bool fit_intercept = true;
  double alpha = 0.0;  // at least 0
  SolvePath path = SolvePath::Auto;
};

struct LinearSolution {
  std::vector<std::vector<double>> coef;  // per target, one per column of X
  std::vector<double> intercept;          // per target
  std::size_t rank = 0;                   // of the unit-size design (columns with spread)
  bool normal_equations = false;          // solved by the Cholesky path
};

LinearSolution solve_linear(const LinearProblem& problem);

// The normal-equations path from cross products whose first `p` columns are
// X's and whose others are the targets (centred when fitting an intercept,
// else not): the solution, or nothing when the test finds it unsafe.
std::optional<LinearSolution> solve_normal_equations(const CrossProducts& c, std::size_t p, double alpha);

// The cross products without centring from centred ones.
CrossProducts uncentred(const CrossProducts& c);

}  // namespace zq::ml::linalg
