#include "bindings/commands/charts/drift.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zq::charts {

double kolmogorov_q(double lambda) {
  const double a = (-2.0 * lambda) * lambda;
  double sum = 0.0;
  double sign = 1.0;
  for (int k = 1; k <= 100; ++k) {
    const double term = std::exp(static_cast<double>(k * k) * a) * (2.0 * sign);
    sum += term;
    if (std::fabs(term) < 1e-10) return std::clamp(sum, 0.0, 1.0);
    sign = -sign;
  }
  return 1.0;
}

KsResult ks_two_sample(std::span<const double> reference, std::span<const double> current) {
  std::vector<double> r(reference.begin(), reference.end());
  std::vector<double> c(current.begin(), current.end());
  std::sort(r.begin(), r.end());
  std::sort(c.begin(), c.end());
  const size_t n = r.size(), m = c.size();
  const double dn = static_cast<double>(n), dm = static_cast<double>(m);
  size_t i = 0, j = 0;
  double d = 0.0;
  // Pass every value equal to the next distinct value in both samples, then
  // measure the gap between the two distribution functions.
  while (i < n || j < m) {
    double v;
    if (i < n && j < m) v = std::min(r[i], c[j]);
    else if (i < n) v = r[i];
    else v = c[j];
    while (i < n && r[i] == v) ++i;
    while (j < m && c[j] == v) ++j;
    const double gap = std::fabs(static_cast<double>(i) / dn - static_cast<double>(j) / dm);
    if (gap > d) d = gap;
  }
  const double en = std::sqrt(dn * dm / (dn + dm));
  const double lambda = (0.11 / en + (0.12 + en)) * d;
  return {d, kolmogorov_q(lambda)};
}

}  // namespace zq::charts
