// The two-class logistic loss and its gradient in one pass over the rows.
// Each block of 2048 rows computes its scores, probabilities, loss terms,
// residual sum and partial gradient while its rows are in cache. The blocks,
// and the order in which their partial results are added, are those of the
// separate kernels (the row dots of linalg_matvec, sums in chunks of 2048
// rows, the 2048-row blocks of linalg_matvec_t), so the numbers come out to
// the same bits, whatever the number of threads.
#pragma once

#include "ml/linalg/matrix.hpp"

#include <span>
#include <vector>

namespace zq::ml::linear {

struct LossGrad {
  double loss = 0.0;
  std::vector<double> grad;
};

class TwoClassLoss {
 public:
  // targets: 1.0 for the larger label, 0.0 otherwise, one per row of x.
  // penalty: the weight of each coefficient's square (lambda for every
  // coefficient in the plain objective; lambda * s_j^2 where column j was
  // multiplied by s_j, which leaves the objective as it is).
  TwoClassLoss(const linalg::TwoPartRows& x, std::vector<double> targets, double inv_n, std::vector<double> penalty,
               bool fit_intercept);

  std::size_t weight_count() const { return x_.n_cols + (fit_intercept_ ? 1 : 0); }

  // Loss at w. The pass keeps what gradient() needs, so that a line-search
  // trial that is accepted costs no second pass over the rows.
  double loss(std::span<const double> w);
  // Gradient at the w of the last loss() call.
  std::vector<double> gradient(std::span<const double> w) const;

 private:
  // The transposed product sums row blocks only above this many cells;
  // below it the gradient is one serial sum over the rows.
  bool blocked_gradient() const;

  linalg::TwoPartRows x_;
  std::vector<double> targets_;
  double inv_n_;
  std::vector<double> penalty_;
  bool fit_intercept_;
  std::vector<double> block_loss_, block_residual_, block_grad_;
  std::vector<double> residual_;  // serial gradient only
};

// (loss, gradient) at w in one call.
LossGrad logistic_two_class_loss_grad(std::span<const double> w, const linalg::MatrixView& x,
                                      std::span<const double> targets, double inv_n, double lambda,
                                      bool fit_intercept);

// Clamped log-loss of one row; the 0 * ln(0) of a certain, correct row counts as 0.
double two_class_term(double q, double t);

}  // namespace zq::ml::linear
