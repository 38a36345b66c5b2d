/*
 * Groups samples by name and computes a density curve for each group over one common range of
 * positions. chart3d_group_values builds the group list, whose order then fixes the group numbers
 * in the points and the order of the legend names. chart3d_group_densities finds the range over
 * all groups, gets one bandwidth per group, and fills the point arrays in parallel.
 */
#include "bindings/commands/charts/chart3d_groups.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include "core/sys/pool_threads.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace zq::charts {

std::vector<Chart3dGroup> chart3d_group_values(std::optional<std::span<const std::string>> names,
                                               std::optional<std::span<const double>> values) {
  std::vector<Chart3dGroup> out;
  const std::span<const double> v = values.value_or(std::span<const double>());
  if (!names || names->empty()) {
    out.push_back({"Series", std::vector<double>(v.begin(), v.end())});
    return out;
  }
  const size_t n = std::min(names->size(), v.size());
  // Keys view the caller's names rather than the strings in `out`, which can move when `out`
  // grows.
  std::unordered_map<std::string_view, size_t> slot;
  for (size_t k = 0; k < n; ++k) {
    const std::string& name = (*names)[k];
    // The size before the push is the new group's index. Names A, B, A with values 1, 2, 3 give A
    // {1, 3} and B {2}.
    auto [it, added] = slot.try_emplace(name, out.size());
    if (added) out.push_back({name, {}});
    out[it->second].values.push_back(v[k]);
  }
  return out;
}

std::vector<double> chart3d_flatten_values(const std::vector<Chart3dGroup>& groups) {
  size_t total = 0;
  for (const Chart3dGroup& g : groups) total += g.values.size();
  std::vector<double> out;
  out.reserve(total);
  for (const Chart3dGroup& g : groups) out.insert(out.end(), g.values.begin(), g.values.end());
  return out;
}

std::vector<std::string> chart3d_collect_names(const std::vector<Chart3dGroup>& groups) {
  std::vector<std::string> out;
  out.reserve(groups.size());
  for (const Chart3dGroup& g : groups) out.push_back(g.name);
  return out;
}

namespace {

// Silverman-style rule; 1.0 below two samples; NaN when a sample is NaN.
double bandwidth_of(std::span<const double> v) {
  const size_t n = v.size();
  // The variance divides by n - 1, so a lone sample needs a fixed bandwidth.
  if (n < 2) return 1.0;
  double sum = 0.0;
  for (double s : v) sum += s;
  const double mean = sum / static_cast<double>(n);
  double sq = 0.0;
  for (double s : v) sq += (s - mean) * (s - mean);
  const double variance = sq / static_cast<double>(n - 1);
  return std::pow(static_cast<double>(n), -0.2) * (1.06 * std::sqrt(variance));
}

// Samples four bandwidths away or farther add nothing (nor does a NaN u²).
double density_at(double x, std::span<const double> v, double h) {
  // Written as a negated test so that a NaN bandwidth also gives 0; a zero bandwidth, as from two
  // equal samples, would otherwise divide by zero.
  if (!(h > 0.0) || v.empty()) return 0.0;
  const double c = (1.0 / (static_cast<double>(v.size()) * h)) * 0.3989422804014327;
  double sum = 0.0;
  for (double s : v) {
    const double u = (x - s) / h;
    const double u2 = u * u;
    if (u2 < 16.0) sum += c * std::exp(-0.5 * u2);
  }
  return sum;
}

}  // namespace

std::optional<Chart3dPoints> chart3d_group_densities(const std::vector<Chart3dGroup>& groups, size_t grid) {
  double mn = std::numeric_limits<double>::infinity(), mx = -std::numeric_limits<double>::infinity();
  bool any = false;
  for (const Chart3dGroup& g : groups)
    for (double s : g.values) {
      any = true;
      if (s < mn) mn = s;
      if (s > mx) mx = s;
    }
  if (!any || grid == 0) return std::nullopt;
  if (mn > mx) mn = mx = 0.0;  // every sample NaN
  // The margin is 12% of the range, taken as at least 1 wide: samples from 0 to 10 give -1.2 to
  // 11.2, and samples all at 5 give 4.88 to 5.12, so the grid never collapses.
  const double pad = std::max(mx - mn, 1.0) * 0.12;
  const double lo = mn - pad, span = (mx + pad) - lo;
  // A grid of one position would divide by zero; it sits at the low end instead.
  const double steps = grid > 1 ? static_cast<double>(grid - 1) : 1.0;
  std::vector<double> xs(grid), hs(groups.size());
  for (size_t k = 0; k < grid; ++k) xs[k] = (static_cast<double>(k) * span) / steps + lo;
  for (size_t g = 0; g < groups.size(); ++g) hs[g] = bandwidth_of(groups[g].values);

  const size_t total = groups.size() * grid;
  Chart3dPoints out;
  // Sized before the parallel loop, where each p writes only its own elements, so no lock is
  // needed.
  out.x.resize(total);
  out.y.resize(total);
  out.z.resize(total);
  out.groups.resize(total);
  run_pooled([&] {
    tbb::parallel_for(tbb::blocked_range<size_t>(0, total, 64), [&](const tbb::blocked_range<size_t>& r) {
      for (size_t p = r.begin(); p != r.end(); ++p) {
        // With a grid of 120, p = 250 is group 2, position 10.
        const size_t g = p / grid, k = p % grid;
        out.x[p] = xs[k];
        out.y[p] = static_cast<double>(g);
        out.groups[p] = static_cast<double>(g);
        out.z[p] = density_at(xs[k], groups[g].values, hs[g]);
      }
    });
  });
  return out;
}

}  // namespace zq::charts
