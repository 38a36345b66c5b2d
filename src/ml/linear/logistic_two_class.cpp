/*
 * Computes the two-class mean log-loss with its penalty, and the gradient from what that pass left
 * behind. loss() walks the rows in parallel blocks and stores per-block sums together with either
 * per-block gradients or per-row residuals; gradient() only combines them, so it needs a preceding
 * loss() at the same weights. The size of the data alone decides which of the two forms is stored,
 * so both methods agree on it.
 */
#include "ml/linear/logistic_two_class.hpp"

#include "ml/linalg/kernels.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linear/logistic.hpp"

#include <algorithm>
#include <cmath>

namespace zq::ml::linear {

namespace {

constexpr std::size_t kBlock = 2048;                 // the chunk sums and the transposed product's blocks
constexpr std::size_t kTransposedSerialCells = 4095;  // linalg_matvec_t's serial cut

double floor_at(double v, double floor) { return v > floor ? v : floor; }

}  // namespace

// The exact targets 1 and 0 have their own branches because the general formula would compute 0 *
// ln(0), which is NaN, for a certain and correct row. For t = 1 and q = 0 the floor gives about
// 690.8.
double two_class_term(double q, double t) {
  const double a = std::min(floor_at(q, 1e-300), 1.0);
  if (t == 1.0) return -(std::log(a));
  if (t == 0.0) return -(std::log(1.0 - a));
  return -(t * std::log(a) + (1.0 - t) * std::log(1.0 - a));
}

TwoClassLoss::TwoClassLoss(const linalg::TwoPartRows& x, std::vector<double> targets, double inv_n,
                           std::vector<double> penalty, bool fit_intercept)
    : x_(x), targets_(std::move(targets)), inv_n_(inv_n), penalty_(std::move(penalty)), fit_intercept_(fit_intercept) {
  // A penalty list shorter than the columns is extended with its last value, or with zeros if it
  // is empty, so the loops over p stay within bounds.
  penalty_.resize(x_.n_cols, penalty_.empty() ? 0.0 : penalty_.back());
}

bool TwoClassLoss::blocked_gradient() const {
  // 1000 rows of 4 columns make 4000 cells and stay serial; 5 columns make 5000 and use blocks.
  return x_.n_cols > 0 && x_.n_rows * x_.n_cols > kTransposedSerialCells;
}

double TwoClassLoss::loss(std::span<const double> w) {
  const std::size_t n = x_.n_rows, p = x_.n_cols;
  const std::size_t blocks = linalg::block_count(n, kBlock);
  const bool blocked = blocked_gradient();
  // Zeroed on each call, since the passes accumulate and would otherwise add to the previous
  // trial's values.
  block_loss_.assign(blocks, 0.0);
  block_residual_.assign(blocks, 0.0);
  if (blocked)
    block_grad_.assign(blocks * p, 0.0);
  else
    residual_.assign(n, 0.0);
  const std::span<const double> coef = w.subspan(0, p);
  const double b = fit_intercept_ ? w[p] : 0.0;
  linalg::for_blocks(n, kBlock, [&](std::size_t block, std::size_t begin, std::size_t end) {
    double loss_sum = 0.0, residual_sum = 0.0;
    // Each block writes to its own slice of p entries, so the threads need no lock.
    double* part = blocked ? block_grad_.data() + block * p : nullptr;
    for (std::size_t i = begin; i < end; ++i) {
      const double* row = x_.row(i);
      const double z = linalg::linalg_dot({row, p}, coef);
      const double q = stable_sigmoid(fit_intercept_ ? z + b : z);
      loss_sum += two_class_term(q, targets_[i]);
      // Probability minus target is the derivative of the row's loss by its score; the gradient is
      // built from it.
      const double r = q - targets_[i];
      residual_sum += r;
      if (part != nullptr) {
        for (std::size_t j = 0; j < p; ++j) part[j] += row[j] * r;
      } else {
        residual_[i] = r;
      }
    }
    block_loss_[block] = loss_sum;
    block_residual_[block] = residual_sum;
  });
  double total = 0.0;
  // Added in block order after the parallel pass, so rounding does not depend on thread timing.
  for (double s : block_loss_) total += s;
  double out = total * inv_n_;
  for (std::size_t j = 0; j < p; ++j) out = out + (0.5 * penalty_[j]) * w[j] * w[j];
  return out;
}

std::vector<double> TwoClassLoss::gradient(std::span<const double> w) const {
  const std::size_t n = x_.n_rows, p = x_.n_cols;
  std::vector<double> g(weight_count(), 0.0);
  if (blocked_gradient()) {
    const std::size_t blocks = block_loss_.size();
    for (std::size_t block = 0; block < blocks; ++block) {
      const double* part = block_grad_.data() + block * p;
      for (std::size_t j = 0; j < p; ++j) g[j] += part[j];
    }
  } else if (p > 0) {
    for (std::size_t i = 0; i < n; ++i) {
      const double* row = x_.row(i);
      const double r = residual_[i];
      for (std::size_t j = 0; j < p; ++j) g[j] += row[j] * r;
    }
  }
  // Only the data part is averaged. The intercept below gets the mean residual and no penalty.
  for (std::size_t j = 0; j < p; ++j) g[j] = g[j] * inv_n_ + penalty_[j] * w[j];
  if (fit_intercept_) {
    double total = 0.0;
    for (double s : block_residual_) total += s;
    g[p] = total * inv_n_;
  }
  return g;
}

LossGrad logistic_two_class_loss_grad(std::span<const double> w, const linalg::MatrixView& x,
                                      std::span<const double> targets, double inv_n, double lambda,
                                      bool fit_intercept) {
  // Uses only the rows that have a target.
  const std::size_t n = std::min(x.n_rows, targets.size());
  TwoClassLoss f(linalg::MatrixView{x.values, n, x.n_cols}, std::vector<double>(targets.begin(), targets.begin() + n), inv_n,
                 std::vector<double>(x.n_cols, lambda), fit_intercept);
  LossGrad out;
  out.loss = f.loss(w);
  out.grad = f.gradient(w);
  return out;
}

}  // namespace zq::ml::linear
