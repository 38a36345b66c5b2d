#include "ml/linear/ols.hpp"

#include "ml/linalg/kernels.hpp"
#include "ml/linalg/solve.hpp"
#include "ml/linalg/square_budget.hpp"
#include "ml/linear/normal_equations.hpp"

namespace zq::ml::linear {

std::vector<double> linear_rows(const linalg::MatrixView& x, std::span<const double> coef, double intercept) {
  std::vector<double> out = linalg::linalg_matvec(x, coef);
  if (intercept != 0.0)
    for (double& v : out) v += intercept;
  return out;
}

void ols_fit(OlsModel& model, const linalg::MatrixView& x, std::span<const double> y) {
  require_targets(y.size(), x.n_rows);
  const std::size_t n = x.n_rows, p = x.n_cols;
  std::vector<double> w;
  double intercept = 0.0;
  if (!model.fit_intercept) {
    std::optional<std::vector<double>> solved;
    if (n >= 4 * p) {
      linalg::require_square_matrices(p, 2);  // the Gram matrix and its factor
      std::vector<double> g(p * p), c(p);
      linalg::linalg_gram_matrix(x, g);
      linalg::linalg_xt_y(x, y, c);
      solved = linalg::cholesky_solve(g, p, c);
    }
    w = solved ? std::move(*solved) : linalg::qr_least_squares(x, y);
  } else {
    NormalEquations ne = build_normal_equations(x, y, true);
    auto solved = linalg::cholesky_solve(ne.a, p, ne.b);
    if (solved) {
      w = std::move(*solved);
    } else {
      std::vector<double> xc = centred_copy(x, ne.mu);
      std::vector<double> yc(n);
      for (std::size_t i = 0; i < n; ++i) yc[i] = y[i] - ne.ybar;
      w = linalg::qr_least_squares(linalg::MatrixView{xc.data(), n, p}, yc);
    }
    intercept = ne.ybar - linalg::linalg_dot(w, ne.mu);
  }
  model.coef = std::move(w);
  model.intercept = intercept;
}

std::vector<double> ols_predict(const OlsModel& model, const linalg::MatrixView& x) {
  return linear_rows(x, model.coef, model.intercept);
}

void ols_fold_fit(OlsModel& model, const linalg::MatrixView& x, std::span<const double> y) { ols_fit(model, x, y); }
std::vector<double> ols_fold_predict(const OlsModel& model, const linalg::MatrixView& x) {
  return ols_predict(model, x);
}

}  // namespace zq::ml::linear
