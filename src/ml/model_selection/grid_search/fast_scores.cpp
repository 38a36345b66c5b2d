#include "ml/model_selection/grid_search/fast_scores.hpp"

#include "ml/linalg/matrix.hpp"
#include "ml/linalg/solve.hpp"
#include "ml/linear/logistic.hpp"
#include "ml/model_selection/grid_search/estimator_table.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/model_selection/split/split.hpp"
#include "ml/neighbors/knn.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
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
    for (size_t k = 0; k < d; ++k) g[j * d + k] += n * s.x_mean[j] * s.x_mean[k];
    c[j] += n * s.x_mean[j] * s.y_mean;
  }
}

double neighbour_weight(double dist2, bool distance) {
  return distance ? 1.0 / std::max(std::sqrt(dist2), 1e-10) : 1.0;
}

}  // namespace

double linear_coef_test_r2(const CvFold& fold, std::span<const double> coef, double intercept) {
  const size_t n = fold.n_test, d = fold.n_features;
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) sum += fold.y_test[i];
  const double mean = sum / static_cast<double>(n);
  double ss_res = 0.0, ss_tot = 0.0;
  for (size_t i = 0; i < n; ++i) {
    double pred = intercept;
    for (size_t j = 0; j < d && j < coef.size(); ++j) pred += fold.x_test[i * d + j] * coef[j];
    const double y = fold.y_test[i];
    ss_res += (y - pred) * (y - pred);
    ss_tot += (y - mean) * (y - mean);
  }
  return n == 0 || ss_tot < 1e-15 ? 0.0 : 1.0 - ss_res / ss_tot;
}

double linear_stats_ridge_score(const CvFold& fold, const LinearFoldStats& s, double alpha, bool fit_intercept) {
  const size_t d = s.n_features;
  std::vector<double> a, b;
  if (fit_intercept) {
    a = s.gram;
    b = s.xty;
  } else {
    uncentred(s, a, b);
  }
  for (size_t j = 0; j < d; ++j) a[j * d + j] += alpha;
  std::vector<double> w = linalg::cholesky_solve(a, d, b).value_or(std::vector<double>(d, 0.0));
  double intercept = 0.0;
  if (fit_intercept) {
    intercept = s.y_mean;
    for (size_t j = 0; j < d; ++j) intercept -= w[j] * s.x_mean[j];
  }
  return linear_coef_test_r2(fold, w, intercept);
}

double linear_stats_elastic_net_score(const CvFold& fold, const LinearFoldStats& s, double alpha, double l1_ratio,
                                      uint64_t max_iter, double tol, bool fit_intercept) {
  const size_t d = s.n_features;
  const double n = static_cast<double>(s.n_train);
  const double l1 = alpha * l1_ratio, l2 = alpha * (1.0 - l1_ratio);
  std::vector<double> g, c, h;
  if (fit_intercept) {
    g = s.gram_std;
    c = s.xty_std;
    h = s.gram_std_diag;
  } else {
    uncentred(s, g, c);
    h.resize(d);
    for (size_t j = 0; j < d; ++j) h[j] = g[j * d + j];
  }
  std::vector<double> w(d, 0.0);
  for (uint64_t epoch = 0; epoch < max_iter; ++epoch) {
    double largest = 0.0;
    for (size_t j = 0; j < d; ++j) {
      if (h[j] < 1e-15) continue;
      double rho = c[j];
      for (size_t k = 0; k < d; ++k) rho -= g[j * d + k] * w[k];
      double z = (h[j] * w[j] + rho) / n;
      z = z > l1 ? z - l1 : (z < -l1 ? z + l1 : 0.0);
      const double next = z / (h[j] / n + l2);
      const double change = std::fabs(next - w[j]);
      if (change > largest) largest = change;
      w[j] = next;
    }
    if (largest < tol) break;
  }
  double intercept = 0.0;
  if (fit_intercept) {
    intercept = s.y_mean;
    for (size_t j = 0; j < d; ++j) {
      w[j] /= s.x_std[j];
      intercept -= w[j] * s.x_mean[j];
    }
  }
  return linear_coef_test_r2(fold, w, intercept);
}

double logistic_newton_accuracy(const CvFold& fold, std::span<const double> x_t, std::span<const double> y01,
                                int32_t neg_label, int32_t pos_label, double C, uint64_t max_iter, double tol,
                                bool fit_intercept) {
  const size_t n = fold.n_train, d = fold.n_features, p = d + (fit_intercept ? 1 : 0);
  const double inv_n = 1.0 / static_cast<double>(n), inv_c = 1.0 / C;
  std::vector<double> w(p, 0.0), z(n), r(n), v(n), grad(p), hess(p * p);
  for (uint64_t it = 0; it < max_iter; ++it) {
    for (size_t i = 0; i < n; ++i) z[i] = fit_intercept ? w[d] : 0.0;
    for (size_t j = 0; j < d; ++j) {
      const double* col = x_t.data() + j * n;
      for (size_t i = 0; i < n; ++i) z[i] += col[i] * w[j];
    }
    for (size_t i = 0; i < n; ++i) {
      double sg = z[i] > 500.0 ? 1.0 : 1.0 / (1.0 + std::exp(-std::max(z[i], -500.0)));
      sg = std::clamp(sg, 1e-12, 0.999999999999);
      r[i] = sg - y01[i];
      v[i] = sg * (1.0 - sg);
    }
    for (size_t j = 0; j < d; ++j) {
      const double* cj = x_t.data() + j * n;
      double gs = 0.0;
      for (size_t i = 0; i < n; ++i) gs += cj[i] * r[i];
      grad[j] = w[j] * inv_c + inv_n * gs;
      for (size_t k = j; k < d; ++k) {
        const double* ck = x_t.data() + k * n;
        double hs = 0.0;
        for (size_t i = 0; i < n; ++i) hs += cj[i] * ck[i] * v[i];
        hess[j * p + k] = hess[k * p + j] = inv_n * hs + (j == k ? inv_c : 0.0);
      }
      if (fit_intercept) {
        double hs = 0.0;
        for (size_t i = 0; i < n; ++i) hs += cj[i] * v[i];
        hess[j * p + d] = hess[d * p + j] = inv_n * hs;
      }
    }
    if (fit_intercept) {
      double rs = 0.0, vs = 0.0;
      for (size_t i = 0; i < n; ++i) {
        rs += r[i];
        vs += v[i];
      }
      grad[d] = inv_n * rs;
      hess[d * p + d] = inv_n * vs;
    }
    const auto delta = linalg::cholesky_solve(hess, p, grad);
    if (!delta) break;
    double largest = 0.0;
    for (size_t j = 0; j < p; ++j) {
      w[j] -= (*delta)[j];
      largest = std::max(largest, std::fabs((*delta)[j]));
    }
    if (largest < tol) break;
  }
  size_t hits = 0;
  for (size_t i = 0; i < fold.n_test; ++i) {
    double zi = fit_intercept ? w[d] : 0.0;
    for (size_t j = 0; j < d; ++j) zi += fold.x_test[i * d + j] * w[j];
    hits += (zi >= 0.0 ? pos_label : neg_label) == fold.labels_test[i];
  }
  return static_cast<double>(hits) / static_cast<double>(fold.n_test);
}

double logistic_fold_accuracy(const CvFold& fold, double C, uint64_t max_iter, double tol, bool fit_intercept) {
  linear::LogisticModel m;
  m.C = C;
  m.max_iter = max_iter;
  m.tol = tol;
  m.fit_intercept = fit_intercept;
  linear::logistic_fit(m, fold.train_view(), fold.labels_train);
  return accuracy_of(fold.labels_test, linear::logistic_collect_class_predictions(m, fold.test_view(), 0, fold.n_test));
}

double neighbour_regression_score(const CvFold& fold, const NeighbourFoldStats& s, uint64_t k, bool distance) {
  const size_t n = fold.n_test;
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) sum += fold.y_test[i];
  const double mean = sum / static_cast<double>(n);
  double ss_res = 0.0, ss_tot = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const auto& list = s.neighbours[i];
    const size_t m = static_cast<size_t>(std::min<uint64_t>(list.size(), k));
    double num = 0.0, den = 0.0;
    for (size_t t = 0; t < m; ++t) {
      const double wt = neighbour_weight(list[t].dist2, distance);
      num += wt * fold.y_train[list[t].row];
      den += wt;
    }
    const double pred = num / den;
    ss_res += (fold.y_test[i] - pred) * (fold.y_test[i] - pred);
    ss_tot += (fold.y_test[i] - mean) * (fold.y_test[i] - mean);
  }
  return n == 0 || ss_tot < 1e-15 ? 0.0 : 1.0 - ss_res / ss_tot;
}

double neighbour_vote_score(const CvFold& fold, const NeighbourFoldStats& s, uint64_t k, bool distance) {
  size_t hits = 0;
  std::vector<std::pair<int32_t, double>> totals;
  for (size_t i = 0; i < fold.n_test; ++i) {
    const auto& list = s.neighbours[i];
    const size_t m = static_cast<size_t>(std::min<uint64_t>(list.size(), k));
    if (m == 0) throw InputError("n_neighbors must be at least 1 and the training part not empty");
    totals.clear();
    int32_t winner = fold.labels_train[list[0].row];
    double best = 0.0;
    for (size_t t = 0; t < m; ++t) {
      const int32_t label = fold.labels_train[list[t].row];
      auto it = std::find_if(totals.begin(), totals.end(), [&](const auto& e) { return e.first == label; });
      if (it == totals.end()) {
        if (totals.size() == 256) throw InputError("more than 256 classes among the neighbours");
        totals.emplace_back(label, 0.0);
        it = totals.end() - 1;
      }
      it->second += neighbour_weight(list[t].dist2, distance);
      if (it->second > best) {
        best = it->second;
        winner = label;
      }
    }
    hits += winner == fold.labels_test[i];
  }
  return static_cast<double>(hits) / static_cast<double>(fold.n_test);
}

double search_score_generic(std::string_view name, const ParamGrid& grid, uint64_t combination, const CvFold& fold,
                            const FoldStats& stats) {
  const ComboParams p(grid, combination);
  const auto* lin = std::get_if<LinearFoldStats>(&stats);
  if (lin && name == "Ridge") return linear_stats_ridge_score(fold, *lin, p.number("alpha", 1.0), p.fit_intercept());
  if (lin && name == "LinearRegression") return linear_stats_ridge_score(fold, *lin, 0.0, p.fit_intercept());
  if (lin && (name == "Lasso" || name == "ElasticNet"))
    return linear_stats_elastic_net_score(fold, *lin, p.number("alpha", 1.0),
                                          name == "Lasso" ? 1.0 : p.number("l1_ratio", 0.5),
                                          p.count("max_iter", 1000), p.number("tol", 0.0001), p.fit_intercept());
  if (name == "LogisticRegression") {
    const double C = p.number("C", 1.0), tol = p.number("tol", 0.0001);
    const uint64_t max_iter = p.count("max_iter", 100);
    const bool fi = p.fit_intercept();
    if (const auto* lg = std::get_if<LogisticFoldStats>(&stats)) {
      if (!lg->is_two_class) return logistic_fold_accuracy(fold, C, max_iter, tol, fi);
      return logistic_newton_accuracy(fold, lg->x_train_t, lg->y_pos, lg->neg_label, lg->pos_label, C, max_iter, tol,
                                      fi);
    }
    const std::vector<int32_t> classes = linalg::unique_sorted_labels(fold.labels_train);
    if (classes.size() != 2) return logistic_fold_accuracy(fold, C, max_iter, tol, fi);
    const LogisticFoldStats built = cv_fold_logistic_stats(fold);
    return logistic_newton_accuracy(fold, built.x_train_t, built.y_pos, built.neg_label, built.pos_label, C, max_iter,
                                    tol, fi);
  }
  if (const auto* nb = std::get_if<NeighbourFoldStats>(&stats)) {
    const uint64_t k = p.count("n_neighbors", 5);
    const bool distance = p.text("weights", "") == "distance";
    if (name == "KNeighborsRegressor") return neighbour_regression_score(fold, *nb, k, distance);
    if (name == "KNeighborsClassifier") return neighbour_vote_score(fold, *nb, k, distance);
  }
  return search_fit_score_by_name(name, p, fold);
}

}  // namespace zq::ml::model_selection
