#include "ml/linear/ridge.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/kernels.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/watched_rows.hpp"
#include "ml/linalg/solve.hpp"
#include "ml/linalg/square_budget.hpp"
#include "ml/linear/normal_equations.hpp"
#include "ml/linear/ols.hpp"

#include <limits>

namespace zq::ml::linear {

namespace {

constexpr std::size_t kParallelPredictRows = 4096;
constexpr std::size_t kPredictBlock = 1024;

// Least squares on the centred data for every right-hand side, one QR.
std::vector<std::vector<double>> centred_least_squares(const linalg::MatrixView& x, std::span<const double> mu,
                                                       const std::vector<std::vector<double>>& targets,
                                                       std::span<const double> means) {
  const std::size_t n = x.n_rows, d = x.n_cols;
  std::vector<double> xc = centred_copy(x, mu);
  const linalg::QrFactors f = linalg::linalg_qr_mgs(linalg::MatrixView{xc.data(), n, d});
  std::vector<std::vector<double>> out;
  for (std::size_t t = 0; t < targets.size(); ++t) {
    std::vector<double> c(d, 0.0);
    for (std::size_t i = 0; i < d; ++i) {
      double s = 0.0;
      for (std::size_t j = 0; j < n; ++j) s += f.q[j * d + i] * (targets[t][j] - means[t]);
      c[i] = s;
    }
    out.push_back(linalg::upper_back_substitute(f.r, d, c));
  }
  return out;
}

}  // namespace

void ridge_fit(RidgeModel& model, const linalg::MatrixView& x, std::span<const double> y) {
  require_targets(y.size(), x.n_rows);
  const std::size_t d = x.n_cols;
  NormalEquations ne = build_normal_equations(x, y, model.fit_intercept);
  for (std::size_t j = 0; j < d; ++j) ne.a[j * d + j] = ne.a[j * d + j] + model.alpha;
  auto solved = linalg::cholesky_solve(ne.a, d, ne.b);
  std::vector<double> w;
  if (solved) {
    w = std::move(*solved);
  } else {
    std::vector<std::vector<double>> targets{std::vector<double>(y.begin(), y.begin() + x.n_rows)};
    const double mean = ne.ybar;
    w = std::move(centred_least_squares(x, ne.mu, targets, std::span<const double>(&mean, 1))[0]);
  }
  const double intercept = model.fit_intercept ? ne.ybar - linalg::linalg_dot(w, ne.mu) : 0.0;
  model.coef = std::move(w);
  model.intercept = intercept;
}

std::vector<double> ridge_predict(const RidgeModel& model, const linalg::MatrixView& x) {
  return linear_rows(x, model.coef, model.intercept);
}

void ridge_classifier_fit(RidgeClassifierModel& model, const linalg::MatrixView& x,
                          std::span<const std::int32_t> labels) {
  require_labels(labels.size(), x.n_rows);
  const std::size_t n = x.n_rows, d = x.n_cols;
  model.classes = linalg::unique_sorted_labels(labels);
  const std::size_t k_count = model.classes.size();
  if (k_count <= 2) {
    const std::int32_t positive = model.classes[k_count - 1];
    std::vector<double> codes(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) codes[i] = labels[i] == positive ? 1.0 : -1.0;
    ridge_fit(model.ridge, x, codes);
    model.coefs = {model.ridge.coef};
    model.intercepts = {model.ridge.intercept};
    return;
  }
  // One against the rest with one shared factorisation, row by row.
  const bool fit_intercept = model.ridge.fit_intercept;
  const double nf = static_cast<double>(n);
  const double r = 1.0 / nf;
  std::vector<double> mu(d, 0.0);
  if (fit_intercept) {
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < d; ++j) mu[j] += x.at(i, j);
    for (double& m : mu) m *= r;
  }
  linalg::require_square_matrices(d, 2);  // the sums and their factor
  std::vector<double> a(d * d, 0.0);
  sys::InterruptEvery interrupts;
  for (std::size_t i = 0; i < n; ++i) {
    interrupts.add(d * (d + 1) / 2);
    const double* row = x.row(i);
    for (std::size_t j = 0; j < d; ++j)
      for (std::size_t k = j; k < d; ++k) a[j * d + k] = row[k] * row[j] + a[j * d + k];
  }
  if (fit_intercept)
    for (std::size_t j = 0; j < d; ++j)
      for (std::size_t k = j; k < d; ++k) a[j * d + k] = a[j * d + k] - (mu[j] * nf) * mu[k];
  for (std::size_t j = 0; j < d; ++j) {
    for (std::size_t k = j + 1; k < d; ++k) a[k * d + j] = a[j * d + k];
  }
  for (std::size_t j = 0; j < d; ++j) a[j * d + j] = a[j * d + j] + model.ridge.alpha;
  auto l = linalg::cholesky_factor(a, d);

  std::vector<std::vector<double>> coefs;
  std::vector<double> intercepts;
  std::vector<double> code_means(k_count);
  if (l) {
    for (std::size_t c = 0; c < k_count; ++c) {
      const std::int32_t cls = model.classes[c];
      std::vector<double> b(d, 0.0);
      double s = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        interrupts.add(d);
        const double t = labels[i] == cls ? 1.0 : -1.0;
        const double* row = x.row(i);
        for (std::size_t j = 0; j < d; ++j) b[j] = row[j] * t + b[j];
        s = s + t;
      }
      if (fit_intercept)
        for (std::size_t j = 0; j < d; ++j) b[j] = b[j] - mu[j] * ((s * r) * nf);
      std::vector<double> w = linalg::cholesky_substitute(*l, d, b);
      intercepts.push_back(fit_intercept ? (s * r) - linalg::linalg_dot(w, mu) : 0.0);
      coefs.push_back(std::move(w));
    }
  } else {
    // Singular system: least squares on the centred codes, as ridge_fit does.
    std::vector<std::vector<double>> targets(k_count, std::vector<double>(n));
    for (std::size_t c = 0; c < k_count; ++c) {
      double s = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        targets[c][i] = labels[i] == model.classes[c] ? 1.0 : -1.0;
        s = s + targets[c][i];
      }
      code_means[c] = fit_intercept ? s * r : 0.0;
    }
    coefs = centred_least_squares(x, mu, targets, code_means);
    for (std::size_t c = 0; c < k_count; ++c)
      intercepts.push_back(fit_intercept ? code_means[c] - linalg::linalg_dot(coefs[c], mu) : 0.0);
  }
  model.coefs = std::move(coefs);
  model.intercepts = std::move(intercepts);
}

std::vector<std::int32_t> ridge_classifier_predict(const RidgeClassifierModel& model, const linalg::MatrixView& x,
                                                  linalg::ScoreWatch* watch) {
  std::vector<std::int32_t> out;
  if (x.n_rows == 0) return out;
  if (model.classes.empty() || model.coefs.empty() || model.intercepts.size() < model.coefs.size())
    throw InputError(kNotFitted);
  out.resize(x.n_rows);
  const std::size_t k_count = model.classes.size();
  auto score = [&](const double* row, std::size_t k, double& scores) {
    const auto& w = model.coefs[k];
    const std::size_t m = std::min(x.n_cols, w.size());
    double s = model.intercepts[k];
    for (std::size_t j = 0; j < m; ++j) s = s + row[j] * w[j];
    scores += s;
    return s;
  };
  // The label of row i, its scores added into `scores`.
  auto label_of = [&](std::size_t i, double& scores) {
    const double* row = x.row(i);
    if (k_count < 3) return score(row, 0, scores) >= 0.0 ? model.classes[k_count - 1] : model.classes[0];
    double best = -std::numeric_limits<double>::infinity();
    std::int32_t label = model.classes[0];
    const std::size_t m = std::min(model.coefs.size(), k_count);
    for (std::size_t k = 0; k < m; ++k) {
      const double s = score(row, k, scores);
      if (best < s) {
        best = s;
        label = model.classes[k];
      }
    }
    return label;
  };
  // Each row's label depends on that row alone, so large inputs are labelled
  // in blocks on the pool with the same result as the serial loop.
  if (x.n_rows < kParallelPredictRows) {
    linalg::watched_range(0, x.n_rows, watch, out.data(), label_of);
  } else {
    linalg::for_blocks(x.n_rows, kPredictBlock, [&](std::size_t, std::size_t begin, std::size_t end) {
      linalg::watched_range(begin, end, watch, out.data(), label_of);
    });
  }
  return out;
}

}  // namespace zq::ml::linear
