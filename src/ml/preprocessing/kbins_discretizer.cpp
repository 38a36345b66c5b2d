/*
 * Learns bin edges per column and turns values into bin numbers. Fitting gathers a column's finite
 * values, sorts them and derives its edges; the stored edges are replaced only once every column
 * is done. Transforming needs those edges alone and compares a value with the interior ones, so
 * values outside the fitted range land in the first or last bin.
 */
#include "ml/preprocessing/kbins_discretizer.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/quantile_grid.hpp"

#include <algorithm>
#include <cmath>

namespace zq::ml::preprocessing {

namespace {

// A rounded position as an index: negative or NaN gives 0.
std::size_t position(double v, std::size_t last) {
  if (!(v > 0.0)) return 0;
  // The clamp comes before the cast, because converting a double beyond the range of size_t is
  // undefined.
  return v >= static_cast<double>(last) ? last : static_cast<std::size_t>(v);
}

std::vector<double> column_edges(const KBinsDiscretizer& k, const MatrixView& x, std::size_t c, std::size_t n_edges) {
  std::vector<double> v;
  for (std::size_t i = 0; i < x.n_rows; ++i)
    if (std::isfinite(x.at(i, c))) v.push_back(x.at(i, c));
  std::vector<double> edges(n_edges, 0.0);
  if (v.empty()) return edges;
  linalg::sort_nan_last(v);
  const double bins = static_cast<double>(k.n_bins);
  if (k.strategy == "quantile") {
    const double last = static_cast<double>(v.size() - 1);
    // Nearest rank: 4 values in 2 bins give last = 3, and edge 1 sits at 3 * 0.5 = 1.5, rounded to
    // index 2.
    for (std::size_t e = 0; e < n_edges; ++e)
      edges[e] = v[position(std::round(last * (static_cast<double>(e) / bins)), v.size() - 1)];
    return edges;
  }
  const double lo = v.front(), width = (v.back() - lo) / bins;
  // Values from 2 to 10 in 4 bins give width 2 and edges 2, 4, 6, 8, 10. If the subtraction
  // overflows, 0 * infinity makes edge 0 NaN.
  for (std::size_t e = 0; e < n_edges; ++e) edges[e] = static_cast<double>(e) * width + lo;
  return edges;
}

// The largest k in 1..n-2 with v >= e[k], else 0 (NaN also 0).
double bin_of(const std::vector<double>& e, bool ordered, double v) {
  const std::size_t n = e.size();
  if (n < 3 || std::isnan(v)) return 0.0;
  if (ordered) {
    // With edges 2, 4, 6, 8, 10 and v = 6 the first edge above is index 3, so the bin is 2.
    auto first_above = std::upper_bound(e.begin() + 1, e.end() - 1, v);
    return static_cast<double>(first_above - e.begin() - 1);
  }
  // NaN edges break the ordering a binary search relies on, hence the scan from the top.
  for (std::size_t k = n - 2; k >= 1; --k)
    if (v >= e[k]) return static_cast<double>(k);
  return 0.0;
}

}  // namespace

void kbins_fit(KBinsDiscretizer& k, const MatrixView& x) {
  const std::size_t n_edges = checked_sum(k.n_bins, 1, "n_bins");
  checked_cells(x.n_cols, n_edges, "n_bins");
  std::vector<std::vector<double>> edges;
  edges.reserve(x.n_cols);
  sys::InterruptEvery interrupts;  // a column: a gather and a sort of its rows
  for (std::size_t c = 0; c < x.n_cols; ++c) {
    interrupts.add(x.n_rows);
    edges.push_back(column_edges(k, x, c, n_edges));
  }
  k.bin_edges = std::move(edges);
}

std::vector<double> kbins_transform(const KBinsDiscretizer& k, const MatrixView& x) {
  require_fitted_width(k.bin_edges.size(), x);
  std::vector<char> ordered(k.bin_edges.size());
  for (std::size_t c = 0; c < ordered.size(); ++c)
    ordered[c] = std::none_of(k.bin_edges[c].begin(), k.bin_edges[c].end(), [](double e) { return std::isnan(e); });
  std::vector<double> out(x.size());
  map_cells_serial(x, out, [&](double v, std::size_t j) { return bin_of(k.bin_edges[j], ordered[j] != 0, v); });
  return out;
}

}  // namespace zq::ml::preprocessing
