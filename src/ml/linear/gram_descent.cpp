/*
 * Solves the elastic net from the products g, c and yy alone, without touching the rows. sweep
 * updates the coefficients in place; duality_gap rebuilds the residual sums from the same products
 * and passes them to elastic_net_gap.
 */
#include "ml/linear/gram_descent.hpp"

namespace zq::ml::linear {

double elastic_net_gap(double n, double l1, double l2, double rr, double ry, double dual, std::span<const double> v) {
  // The penalties of the objective multiplied through by n.
  const double alpha = l1 * n, beta = l2 * n;
  double l1_norm = 0.0, w2 = 0.0;
  for (double vj : v) {
    l1_norm += std::fabs(vj);
    w2 += vj * vj;
  }
  double scale = 1.0, gap = rr;
  if (dual > alpha) {
    // Shrinks the residual until it is feasible for the dual problem: dual 4 against alpha 2 gives
    // 0.5.
    scale = alpha / dual;
    gap = 0.5 * (rr + rr * scale * scale);
  }
  return gap + alpha * l1_norm - scale * ry + 0.5 * beta * (1.0 + scale * scale) * w2;
}

double GramDescent::sweep(std::vector<double>& v) const {
  const double inv_n = 1.0 / n;
  double m = 0.0;
  for (std::size_t j = 0; j < p; ++j) {
    const double dj = g[j * p + j];
    if (dj <= 0.0) continue;  // a NaN norm takes part
    double t = 0.0;
    for (std::size_t k = 0; k < p; ++k) t += g[j * p + k] * v[k];
    // Adding dj * v[j] takes the coordinate's own share out of t: with one column, c = 4, dj = 2,
    // v = 1 and n = 1, rho is (4 - 2) + 2 = 4.
    const double rho = ((c[j] - t) + dj * v[j]) * inv_n;
    const double v_new = coordinate_step(rho, dj, inv_n, l1, l2);
    const double delta = v_new - v[j];
    if (delta != 0.0 && !std::isnan(delta)) {
      v[j] = v_new;
      m = std::max(m, std::fabs(delta));
    }
  }
  return m;
}

double GramDescent::duality_gap(std::span<const double> v) const {
  const double beta = l2 * n;
  double vc = 0.0, vgv = 0.0, dual = 0.0;
  for (std::size_t j = 0; j < p; ++j) {
    double gv = 0.0;
    for (std::size_t k = 0; k < p; ++k) gv += g[j * p + k] * v[k];
    vc += v[j] * c[j];
    vgv += v[j] * gv;
    dual = std::max(dual, std::fabs((c[j] - gv) - beta * v[j]));
  }
  // Rounding can push this squared norm slightly below zero near an exact fit.
  const double rr = std::max(0.0, (yy - 2.0 * vc) + vgv);
  return elastic_net_gap(n, l1, l2, rr, yy - vc, dual, v);
}

}  // namespace zq::ml::linear
