// How a search or cross-validation uses a class it can name: a fit of a fresh
// model from the class's parameter values on one fold's training rows, the
// prediction of the fold's test rows, the shortcut through per-fold
// statistics that gives the same score, and the defaults a search given the
// class by name starts from.
#pragma once
#include "ml/linalg/matrix.hpp"
#include "ml/params/class_shape.hpp"

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace zq::ml {

// One fold as a fit reads it: the training rows (in one or two parts), their
// targets (regressors) or labels (classifiers), and the test rows.
struct FoldData {
  linalg::TwoPartRows train;
  std::span<const double> targets;
  std::span<const int32_t> labels;
  linalg::MatrixView test;
};

// A classifier predicts labels, a regressor values.
using FoldPrediction = std::variant<std::vector<int32_t>, std::vector<double>>;
using FoldFitter = FoldPrediction (*)(const Params&, const FoldData&);

// The training rows in one piece: a view of them, or of their copy in
// `scratch` when they are in two parts.
linalg::MatrixView one_piece(const linalg::TwoPartRows& rows, std::vector<double>& scratch);

// The steps most fold fits share: a fresh model set up from the values by
// the family's `configure` (found beside the model), `fit(model, rows)` on
// the training rows in one piece, then `predict(model, test rows)`.
template <class Model, class Fit, class Predict>
FoldPrediction fit_and_predict_fold(const Params& p, const FoldData& fold, Fit&& fit, Predict&& predict) {
  Model m;
  configure(m, p);
  std::vector<double> scratch;
  fit(m, one_piece(fold.train, scratch));
  return predict(m, fold.test);
}

// The per-fold statistics a class's default score can be taken from, each
// giving the score of the model the full fit makes.
enum class FoldShortcut : uint8_t {
  None,
  LeastSquares,        // closed form from the centred cross products (alpha, or 0 without one)
  CoordinateDescent,   // elastic net on the cross products (l1_ratio, or 1 without one)
  LogisticSolver,      // the class's own solver on rows the folds share
  NeighbourRegression, // the k nearest training rows of each test row, listed once per fold
  NeighbourVote,
};

struct FoldUse {
  FoldFitter fit;
  FoldShortcut shortcut = FoldShortcut::None;
  // The defaults of a search or cross-validation that names the class (a
  // str or the class itself), where they differ from the constructor's:
  // a signature text such as "(max_iter=100)".
  const char* name_defaults = "";
};

}  // namespace zq::ml
