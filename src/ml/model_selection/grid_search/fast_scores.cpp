/*
 * Scores one set of parameter values on one fold, from the fold's statistics where the model
 * allows it. search_score_generic is the entry: it reads the class's shortcut, takes the matching
 * alternative out of the FoldStats variant and hands on to a linear, logistic or neighbour scorer.
 * A shortcut that cannot answer leaves the switch, and search_fit_score then fits on the rows. The
 * linear scorers bring their coefficients to raw feature units and share linear_coef_test_r2. Fold
 * and statistics are only read, so one set of statistics serves many candidates.
 */
#include "ml/model_selection/grid_search/fast_scores.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/matrix.hpp"
#include "ml/linalg/least_squares.hpp"
#include "ml/linear/gram_descent.hpp"
#include "ml/linear/logistic.hpp"
#include "ml/model_selection/grid_search/estimator_table.hpp"
#include "ml/model_selection/split/split.hpp"
#include "ml/neighbors/knn.hpp"
#include "ml/neighbors/neighbor_params.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace zq::ml::model_selection {

namespace {

// The uncentred cross products: gram + n mu mu^T and xty + n mu ybar.
void uncentred(const LinearFoldStats& s, std::vector<double>& g, std::vector<double>& c) {
  const size_t d = s.n_features;
  const double n = static_cast<double>(s.n_train);
  g = s.gram;
  c = s.xty;
  for (size_t j = 0; j < d; ++j) {
    // Adding the means back recovers plain sums of products: a column holding 1 and 3 has mean 2
    // and centred sum 2, and 2 + 2 * 2 * 2 = 10 = 1 + 9.
    for (size_t k = 0; k < d; ++k) g[j * d + k] += n * s.x_mean[j] * s.x_mean[k];
    c[j] += n * s.x_mean[j] * s.y_mean;
  }
}

// True when some test row's k-th and (k+1)-th listed neighbours are equally
// far: which of them a k-neighbour query keeps is then the query's own
// choice, so the prefix of the longer list cannot stand in for it.
bool tie_at_kth_neighbour(const NeighbourFoldStats& s, uint64_t k) {
  if (k == 0) return false;
  // A list no longer than k is used whole, so no cut is made and no tie matters. With k = 2 and
  // squared distances 1, 4, 4 the cut falls between the two 4s and the answer is true.
  for (const auto& list : s.neighbours)
    if (list.size() > k && list[k - 1].dist2 == list[k].dist2) return true;
  return false;
}

double neighbour_weight(double dist2, bool distance) {
  // The lists hold squared distances, hence the root: dist2 = 4 weighs 0.5. The floor of 1e-10
  // gives a training row that coincides with the test row a weight of 1e10 instead of a division
  // by zero.
  return distance ? 1.0 / std::max(std::sqrt(dist2), 1e-10) : 1.0;
}

}  // namespace

double linear_coef_test_r2(const CvFold& fold, std::span<const double> coef, double intercept) {
  const size_t n = fold.n_test, d = fold.n_features;
  std::vector<double> pred(n, intercept);
  const linalg::MatrixView x_test = fold.test_view();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < d && j < coef.size(); ++j) pred[i] += x_test.at(i, j) * coef[j];
  return r2_of(std::span(fold.y_test).first(n), pred);
}

std::optional<double> linear_stats_ridge_score(const CvFold& fold, const LinearFoldStats& s, double alpha,
                                               bool fit_intercept) {
  // The fit's own normal-equations path on the fold's products; where its
  // test finds them unsafe, the fit on the rows answers (its SVD path).
  const auto solved = fit_intercept ? linalg::solve_normal_equations(s.products, s.n_features, alpha)
                                    : linalg::solve_normal_equations(linalg::uncentred(s.products), s.n_features, alpha);
  if (!solved) return std::nullopt;
  return linear_coef_test_r2(fold, solved->coef[0], solved->intercept[0]);
}

double linear_stats_elastic_net_score(const CvFold& fold, const LinearFoldStats& s, double alpha, double l1_ratio,
                                      uint64_t max_iter, double tol, bool fit_intercept) {
  const size_t d = s.n_features;
  const double n = static_cast<double>(s.n_train);
  const double l1 = alpha * l1_ratio, l2 = alpha * (1.0 - l1_ratio);
  std::vector<double> g, c;
  if (fit_intercept) {
    g = s.gram_std;
    c = s.xty_std;
  } else {
    // Here the model passes through the origin in raw units, so the means go back into the
    // products and the weights need no rescaling afterwards.
    uncentred(s, g, c);
  }
  // The fit's own Gram-path sweeps and stop (linear::GramDescent).
  const double yy = fit_intercept ? s.yy : s.yy + n * s.y_mean * s.y_mean;
  // yy is the target's sum of squares in the same frame as g and c: about the mean with an
  // intercept, about zero without, since the centred sum + n * mean^2 is the sum of y^2.
  const linear::GramDescent gram{g, c, d, n, l1, l2, yy};
  std::vector<double> w(d, 0.0);
  sys::InterruptEvery interrupts;
  for (uint64_t epoch = 0; epoch < max_iter; ++epoch) {
    interrupts.add(static_cast<uint64_t>(d) * d);
    const double largest = gram.sweep(w);
    // The gap goes in as a callable, so descent_converged decides whether to compute it. Running
    // out of max_iter is no error: the weights reached so far are scored.
    if (linear::descent_converged(largest, w, tol, l1, yy, [&] { return gram.duality_gap(w); })) break;
  }
  double intercept = 0.0;
  if (fit_intercept) {
    intercept = s.y_mean;
    for (size_t j = 0; j < d; ++j) {
      // The sweeps ran on standardised columns, so the weight is rescaled first and the intercept
      // then uses the rescaled one. With w = 6, x_std = 2, x_mean = 5 and y_mean = 20 the weight
      // becomes 3 and the intercept 20 - 15 = 5. A constant column has x_std 1.
      w[j] /= s.x_std[j];
      intercept -= w[j] * s.x_mean[j];
    }
  }
  return linear_coef_test_r2(fold, w, intercept);
}

double logistic_fold_accuracy(const CvFold& fold, double C, uint64_t max_iter, double tol, bool fit_intercept) {
  linear::LogisticModel m;
  m.C = C;
  m.max_iter = max_iter;
  m.tol = tol;
  m.fit_intercept = fit_intercept;
  linear::logistic_fit(m, fold.train_rows(), fold.labels_train);
  return accuracy_of(fold.labels_test, linear::logistic_collect_class_predictions(m, fold.test_view(), 0, fold.n_test));
}

double neighbour_regression_score(const CvFold& fold, const NeighbourFoldStats& s, uint64_t k, bool distance) {
  const size_t n = fold.n_test;
  std::vector<double> pred(n);
  for (size_t i = 0; i < n; ++i) {
    const auto& list = s.neighbours[i];
    const size_t m = static_cast<size_t>(std::min<uint64_t>(list.size(), k));
    double num = 0.0, den = 0.0;
    for (size_t t = 0; t < m; ++t) {
      const double wt = neighbour_weight(list[t].dist2, distance);
      // Weighted mean of the targets: squared distances 1 and 4 with targets 10 and 40 weigh 1 and
      // 0.5 by distance, so the prediction is (10 + 20) / 1.5 = 20; with equal weights it is 25.
      num += wt * fold.y_train[list[t].row];
      den += wt;
    }
    pred[i] = num / den;
  }
  return r2_of(std::span(fold.y_test).first(n), pred);
}

double neighbour_vote_score(const CvFold& fold, const NeighbourFoldStats& s, uint64_t k, bool distance) {
  size_t hits = 0;
  std::vector<std::pair<int32_t, double>> totals;
  for (size_t i = 0; i < fold.n_test; ++i) {
    const auto& list = s.neighbours[i];
    const size_t m = static_cast<size_t>(std::min<uint64_t>(list.size(), k));
    if (m == 0) throw InputError("n_neighbors must be at least 1 and the training part not empty");
    totals.clear();
    for (size_t t = 0; t < m; ++t) {
      const int32_t label = fold.labels_train[list[t].row];
      auto it = std::find_if(totals.begin(), totals.end(), [&](const auto& e) { return e.first == label; });
      if (it == totals.end()) {
        if (totals.size() == 256) throw InputError("more than 256 classes among the neighbours");
        totals.emplace_back(label, 0.0);
        it = totals.end() - 1;
      }
      it->second += neighbour_weight(list[t].dist2, distance);
    }
    // The classifier's rule: the largest total wins, a tie goes to the smaller label.
    int32_t winner = totals.front().first;
    // Totals stand in order of first appearance, so the label has to be compared as well: with one
    // vote each for 3 and 1, 3 is met first and 1 still wins.
    double best = totals.front().second;
    for (const auto& [label, total] : totals)
      if (total > best || (total == best && label < winner)) {
        best = total;
        winner = label;
      }
    hits += winner == fold.labels_test[i];
  }
  return static_cast<double>(hits) / static_cast<double>(fold.n_test);
}

double search_score_generic(const ClassShape& shape, const Params& p, const CvFold& fold, const FoldStats& stats) {
  const auto* lin = std::get_if<LinearFoldStats>(&stats);
  const auto* nb = std::get_if<NeighbourFoldStats>(&stats);
  switch (shape.folds->shortcut) {
    case FoldShortcut::LeastSquares:
      if (lin == nullptr) break;
      // Ordinary least squares is the ridge without a penalty.
      if (const auto score = linear_stats_ridge_score(fold, *lin, p.real_or("alpha", 0.0), p.flag("fit_intercept")))
        return *score;
      break;
    case FoldShortcut::CoordinateDescent:
      // The Lasso is the elastic net of l1_ratio 1.
      if (lin == nullptr) break;
      return linear_stats_elastic_net_score(fold, *lin, p.real("alpha"), p.real_or("l1_ratio", 1.0),
                                            p.count("max_iter"), p.real("tol"), p.flag("fit_intercept"));
    case FoldShortcut::LogisticSolver:
      // The class's own solver on the fold: a shortcut with another optimiser
      // stops at another point of the tolerance ball and scores another model.
      return logistic_fold_accuracy(fold, p.real("C"), p.count("max_iter"), p.real("tol"), p.flag("fit_intercept"));
    case FoldShortcut::NeighbourRegression:
    case FoldShortcut::NeighbourVote: {
      if (nb == nullptr) break;
      const uint64_t k = p.count("n_neighbors");
      const bool distance = neighbors::distance_weights(p);
      // An ambiguous cut sends the whole fold to the full fit, even if only one test row is
      // affected.
      if (tie_at_kth_neighbour(*nb, k)) break;
      return shape.folds->shortcut == FoldShortcut::NeighbourRegression ? neighbour_regression_score(fold, *nb, k, distance)
                                                                        : neighbour_vote_score(fold, *nb, k, distance);
    }
    case FoldShortcut::None: break;
  }
  return search_fit_score(shape, p, fold);
}

}  // namespace zq::ml::model_selection
