// Logistic regression: L2-penalised mean log-loss minimised by L-BFGS with a
// backtracking line search (sigmoid for two classes, softmax otherwise), and
// the label and probability predictions of a fitted model.
#pragma once

#include "ml/linalg/finite_scan.hpp"
#include "ml/linalg/matrix.hpp"
#include "ml/linear/checkpoint.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::linear {

struct LogisticModel {
  std::vector<double> coef;  // two-class weights
  std::vector<std::int32_t> classes;
  std::vector<std::vector<double>> class_coefs;  // any other class count
  std::vector<double> class_intercepts;
  double intercept = 0.0;
  double C = 1.0;
  std::uint64_t max_iter = 1000;
  double tol = 1e-4;
  std::uint64_t n_iter = 0;
  bool fit_intercept = true;  // read by the two-class case only
};

// Refuses empty labels and fewer labels than rows (InputError) before any
// state changes. The rows may come in two parts (a fold's training rows
// around its test rows); the fit is the one of the same rows in one piece.
void logistic_fit(LogisticModel& model, const linalg::TwoPartRows& x, std::span<const std::int32_t> labels,
                  const Checkpoint& checkpoint = {});
void logistic_fold_fit(LogisticModel& model, const linalg::TwoPartRows& x, std::span<const std::int32_t> labels);

// The search direction of L-BFGS from the gradient and the history pairs.
std::vector<double> lbfgs_two_loop(std::span<const double> g, const std::vector<std::vector<double>>& s_list,
                                   const std::vector<std::vector<double>>& y_list, std::span<const double> rho_list);

// Stable logistic sigmoid.
double stable_sigmoid(double v);

// Label of one row; a model never fitted raises InputError.
std::int32_t logistic_predict_row(const LogisticModel& model, std::span<const double> row);
// Writes the labels of rows [start, end) into out[0 .. end - start).
void logistic_predict_rows(const LogisticModel& model, const linalg::MatrixView& x, std::size_t start,
                           std::size_t end, std::span<std::int32_t> out);
std::vector<std::int32_t> logistic_collect_class_predictions(const LogisticModel& model, const linalg::MatrixView& x,
                                                             std::size_t start, std::size_t end,
                                                             linalg::ScoreWatch* watch = nullptr);
// Serial below 512 rows, on the pool from 512 rows; the same labels either
// way. A watch notes the scores of the rows (see linalg::ScoreWatch).
std::vector<std::int32_t> logistic_predict_labels(const LogisticModel& model, const linalg::MatrixView& x,
                                                  linalg::ScoreWatch* watch = nullptr);
std::vector<std::int32_t> logistic_fold_predict(const LogisticModel& model, const linalg::MatrixView& x);

std::vector<double> logistic_rows_kernel(const LogisticModel& model, std::span<const double> row);
// [1 - p, p] per row of [start, end).
std::vector<std::vector<double>> logistic_proba_rows(const LogisticModel& model, const linalg::MatrixView& x,
                                                     std::size_t start, std::size_t end);
std::vector<std::vector<double>> multinomial_softmax_rows(const LogisticModel& model, const linalg::MatrixView& x,
                                                          std::size_t start, std::size_t end);
// Two classes: logistic_proba_rows, otherwise multinomial_softmax_rows, all rows.
std::vector<std::vector<double>> logistic_predict_proba(const LogisticModel& model, const linalg::MatrixView& x);

}  // namespace zq::ml::linear
