// Elastic-net coordinate descent on the Gram form of the problem, and the
// stop every coordinate-descent fit shares. The fit on the rows takes this
// path for tall inputs, the searches' fold shortcut always, so both stop by
// the same rule and reach the same coefficients.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace zq::ml::linear {

// (1 / 2n) ||yc - Xc v||^2 + l1 ||v||_1 + (l2 / 2) ||v||^2, given
// G = Xc^T Xc (p x p, row-major), c = Xc^T yc and yy = ||yc||^2.
struct GramDescent {
  std::span<const double> g, c;
  std::size_t p = 0;
  double n = 0.0, l1 = 0.0, l2 = 0.0, yy = 0.0;

  // One cyclic sweep over the coordinates; the largest change it made.
  // Every change is applied however small (a NaN one is not); a column of
  // zeros is passed over.
  double sweep(std::vector<double>& v) const;
  // The duality gap at v, in the units of yy.
  double duality_gap(std::span<const double> v) const;
};

// The new value of one coefficient: the partial residual correlation rho
// soft-thresholded by l1 and shrunk by the column's norm dj plus l2. Both
// descents (on the rows and on the Gram form) take the same step, so they
// reach the same coefficients to the last bit.
inline double coordinate_step(double rho, double dj, double inv_n, double l1, double l2) {
  double s = 0.0;
  if (rho > l1)
    s = rho - l1;
  else if (rho < -l1)
    s = rho + l1;
  return s / (dj * inv_n + l2);
}

// The duality gap of the elastic net from the problem's own sums, in the
// units of ||yc||^2: rr = ||r||^2, ry = r.yc, dual = max_j |Xc_j^T r - n l2 v_j|.
double elastic_net_gap(double n, double l1, double l2, double rr, double ry, double dual, std::span<const double> v);

// The stop: a sweep whose largest change is at most tol times the largest
// coefficient, confirmed (when there is an L1 part, for which the gap is a
// bound) by a duality gap of at most tol * ||yc||^2. Both sides scale with
// the targets, so the fit is the same in any units. tol <= 0 never stops.
template <class Gap>
bool descent_converged(double change, std::span<const double> v, double tol, double l1, double yy, Gap&& gap) {
  if (!(tol > 0.0)) return false;
  double largest = 0.0;
  for (double vj : v) largest = std::max(largest, std::fabs(vj));
  if (!(change <= tol * largest)) return false;
  if (!(l1 > 0.0)) return true;
  return gap() <= tol * yy;
}

}  // namespace zq::ml::linear
