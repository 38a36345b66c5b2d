// Stochastic-gradient linear models: the regressor (three losses, L2 decay, a
// step that falls with the fourth root of the update count) and the
// classifier (four losses, the rows in a fresh shuffled order every epoch,
// one against the rest).
#pragma once

#include "ml/linalg/finite_scan.hpp"
#include "ml/linalg/matrix.hpp"
#include "ml/linear/checkpoint.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::ml::linear {

// ---- regressor ----

enum class SgdRegressorLoss : std::uint8_t { SquaredError = 0, Huber = 1, EpsilonInsensitive = 2 };
SgdRegressorLoss sgd_regressor_loss_from_text(std::string_view text);
const char* sgd_regressor_loss_name(SgdRegressorLoss loss);

struct SgdRegressorModel {
  std::vector<double> coef;
  double intercept = 0.0;
  double alpha = 0.0001;
  std::uint64_t max_iter = 1000;
  double tol = 1e-3;
  double eta0 = 0.01;
  std::uint64_t n_iter = 0;
  double epsilon = 0.1;
  bool fit_intercept = true;
  SgdRegressorLoss loss = SgdRegressorLoss::SquaredError;
};

// Every epoch visits the rows one by one in their stored order, whatever the
// row count. Refuses zero rows and fewer targets than rows (InputError)
// before touching the model or the checkpoint.
void sgd_regressor_fit(SgdRegressorModel& model, const linalg::MatrixView& x, std::span<const double> y,
                       const Checkpoint& checkpoint = {});
std::vector<double> sgd_regressor_predict(const SgdRegressorModel& model, const linalg::MatrixView& x);

// ---- classifier ----

enum class SgdClassifierLoss : std::uint8_t { Hinge = 0, LogLoss = 1, ModifiedHuber = 2, SquaredHinge = 3 };
SgdClassifierLoss sgd_classifier_loss_from_text(std::string_view text);
const char* sgd_classifier_loss_name(SgdClassifierLoss loss);

struct SgdBinaryResult {
  std::vector<double> weights;
  double intercept = 0.0;
  std::uint64_t epochs = 0;
};

struct SgdBinaryParams {
  SgdClassifierLoss loss = SgdClassifierLoss::Hinge;
  double alpha = 0.0001;
  std::uint64_t max_iter = 1000;
  double tol = 1e-3;
  double eta0 = 1.0;
  bool fit_intercept = true;
  std::uint64_t seed = 0xDEADBEEFCAFEULL;
};

// The rows' visiting order of the next epoch: the previous order shuffled
// (Fisher-Yates from the end, one xorshift step per swap). Every epoch visits
// all rows in a fresh order; a fixed order would let the last rows of the
// input (in class-sorted data, the last class) pull the weights their way.
void sgd_epoch_order(std::span<std::size_t> order, std::uint64_t& state);

// One two-class run on +1 / -1 targets (the first n_rows are read).
SgdBinaryResult sgd_binary_fit(const linalg::MatrixView& x, std::span<const double> targets,
                               const SgdBinaryParams& params, const Checkpoint& checkpoint = {});

struct SgdClassifierModel {
  std::vector<double> coef;
  std::vector<std::vector<double>> class_coefs;
  std::vector<double> class_intercepts;
  std::vector<std::int32_t> classes;
  double intercept = 0.0;
  double alpha = 0.0001;
  std::uint64_t max_iter = 1000;
  double tol = 1e-3;
  double eta0 = 1.0;
  std::uint64_t n_iter = 0;
  bool fit_intercept = true;
  SgdClassifierLoss loss = SgdClassifierLoss::Hinge;
};

// Refuses zero rows, empty labels and fewer labels than rows (InputError)
// before any state changes. The checkpoint serves only a fit of two classes
// or fewer.
void sgd_classifier_fit(SgdClassifierModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels,
                        const Checkpoint& checkpoint = {});
// One value per row (two classes or fewer), else rows x K row by row.
std::vector<double> sgd_classifier_decision_function(const SgdClassifierModel& model, const linalg::MatrixView& x);
// A model without classes raises InputError when X has rows. A watch notes
// every score (see linalg::ScoreWatch).
std::vector<std::int32_t> sgd_classifier_predict(const SgdClassifierModel& model, const linalg::MatrixView& x,
                                                 linalg::ScoreWatch* watch = nullptr);

}  // namespace zq::ml::linear
