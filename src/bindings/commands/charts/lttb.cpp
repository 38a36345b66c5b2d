#include "bindings/commands/charts/lttb.hpp"

#include <cmath>

namespace zq::charts {

namespace {

// floor(k * every) as an index; k * every never exceeds n here.
inline size_t bucket_edge(size_t k, double every) {
  return static_cast<size_t>(std::floor(static_cast<double>(k) * every));
}

}  // namespace

std::vector<size_t> lttb_select(std::span<const double> x, std::span<const double> y, size_t threshold) {
  const size_t n = x.size();
  const size_t t = threshold;
  std::vector<size_t> picks;
  picks.reserve(t);
  const double every = static_cast<double>(n - 2) / static_cast<double>(t - 2);
  const double* xs = x.data();
  const double* ys = y.data();
  picks.push_back(0);
  size_t a = 0;
  for (size_t b = 0; b + 2 < t; ++b) {
    const size_t s = bucket_edge(b + 1, every) + 1;
    size_t e = bucket_edge(b + 2, every) + 1;
    if (e > n) e = n;
    // Mean of the following bucket, summed in ascending order.
    double sum_x = 0.0, sum_y = 0.0;
    for (size_t i = s; i < e; ++i) {
      sum_x += xs[i];
      sum_y += ys[i];
    }
    const double div = e > s ? static_cast<double>(e - s) : 1.0;
    const double avg_x = e > s ? sum_x / div : 0.0;
    const double avg_y = e > s ? sum_y / div : 0.0;

    const size_t r = bucket_edge(b, every) + 1;
    const size_t r_end = s < n ? s : n;
    const double xa = xs[a], ya = ys[a];
    const double dx = xa - avg_x;  // x[a] - avg_x
    const double dy = avg_y - ya;  // avg_y - y[a]
    double best = -1.0;
    size_t pick = r;
    for (size_t j = r; j < r_end; ++j) {
      const double area = std::fabs((ys[j] - ya) * dx - (xa - xs[j]) * dy) * 0.5;
      if (area > best) {
        best = area;
        pick = j;
      }
    }
    picks.push_back(pick);
    a = pick;
  }
  picks.push_back(n - 1);
  return picks;
}

}  // namespace zq::charts
