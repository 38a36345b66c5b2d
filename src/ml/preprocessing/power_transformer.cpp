/*
 * Picks a power parameter per column by trying a fixed grid, then applies it cell by cell. Fitting
 * and transforming share power_transform_value, so the variance that is minimised is that of the
 * values a transform produces. The method text is decoded on each call, so changing it after a fit
 * would pair the old lambdas with another formula.
 */
#include "ml/preprocessing/power_transformer.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/quantile_grid.hpp"

#include <cmath>
#include <limits>

namespace zq::ml::preprocessing {

namespace {

double best_lambda(PowerMethod m, const std::vector<double>& col) {
  const double n = static_cast<double>(col.size());
  std::vector<double> t(col.size());
  double best = 1.0, best_var = std::numeric_limits<double>::infinity();
  for (int k = -20; k <= 20; ++k) {
    sys::check_interrupt();  // one transform of the whole column per candidate
    const double l = static_cast<double>(k) * 0.1;
    double sum = 0.0;
    for (std::size_t i = 0; i < col.size(); ++i) sum += (t[i] = power_transform_value(m, col[i], l));
    const double mean = sum / n;
    double ss = 0.0;
    for (double v : t) ss += (v - mean) * (v - mean);
    const double var = ss / n;
    // The strict comparison keeps the smallest lambda among equals. An empty column, or one
    // holding NaN, has a NaN variance for each candidate and keeps 1.0.
    if (std::isfinite(var) && var < best_var) {
      best = l;
      best_var = var;
    }
  }
  return best;
}

}  // namespace

PowerMethod power_method(const std::string& text) {
  if (text == "yeo-johnson") return PowerMethod::YeoJohnson;
  if (text == "box-cox") return PowerMethod::BoxCox;
  return PowerMethod::Identity;
}

double power_transform_value(PowerMethod m, double v, double l) {
  switch (m) {
    case PowerMethod::YeoJohnson:
      // At l = 0 the power form is 0 / 0 and its limit is the logarithm; the negative side has the
      // same gap at l = 2. For example, v = 3 with l = 0.5 gives (2 - 1) / 0.5 = 2.
      if (v >= 0.0) return std::fabs(l) < 1e-10 ? std::log(v + 1.0) : (std::pow(v + 1.0, l) - 1.0) / l;
      if (std::fabs(l - 2.0) < 1e-10) return -std::log(1.0 - v);
      return -(std::pow(1.0 - v, 2.0 - l) - 1.0) / (2.0 - l);
    case PowerMethod::BoxCox:
      // Logarithms and powers here need a positive v; zero and below give 0, as v = 1 does.
      if (v <= 0.0) return 0.0;
      return std::fabs(l) < 1e-10 ? std::log(v) : (std::pow(v, l) - 1.0) / l;
    case PowerMethod::Identity: break;
  }
  return v;
}

void power_transformer_fit(PowerTransformer& p, const MatrixView& x) {
  const PowerMethod m = power_method(p.method);
  std::vector<double> lambdas(x.n_cols, 1.0);
  // Each call writes only its own slot of lambdas, so the parallel columns need no lock.
  linalg::for_each_index(x.n_cols, [&](std::size_t c) {
    lambdas[c] = best_lambda(m, linalg::transformers_collect_columns({x.values, x.size()}, x.n_cols, c, 0, x.n_rows));
  });
  p.lambdas = std::move(lambdas);
}

void power_transformer_transform_into(const PowerTransformer& p, const MatrixView& x, std::span<double> out) {
  require_fitted_width(p.lambdas.size(), x);
  const PowerMethod m = power_method(p.method);
  const double* l = p.lambdas.data();
  map_cells(x, kTransformChunkRows, out, [=](double v, std::size_t j) { return power_transform_value(m, v, l[j]); });
}

std::vector<double> power_transformer_transform(const PowerTransformer& p, const MatrixView& x) {
  return to_vector(x.size(), [&](std::span<double> out) { power_transformer_transform_into(p, x, out); });
}

}  // namespace zq::ml::preprocessing
