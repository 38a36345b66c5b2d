#include "plot/statistical/violin/stats.hpp"

#include <algorithm>
#include <cmath>

#include "ml/linalg/parallel.hpp"
#include "plot/statistical/common/first_seen_groups.hpp"
#include "plot/statistical/common/sort_order.hpp"

namespace zq::plot {

double violin_quantile(std::span<const double> s, double q) {
  if (s.empty()) return 0.0;
  const double p = q * static_cast<double>(s.size() - 1);
  const double lo = std::floor(p);
  const size_t a = static_cast<size_t>(lo);
  const size_t b = std::min(static_cast<size_t>(std::ceil(p)), s.size() - 1);
  const double f = p - lo;
  return (1.0 - f) * s[a] + f * s[b];
}

ViolinGroupSummary violin_sort_group_values(std::string name, std::vector<double> values) {
  ViolinGroupSummary g;
  g.name = std::move(name);
  g.sorted_values = values;
  sort_values_nan_last(g.sorted_values);
  g.values = std::move(values);
  const auto& s = g.sorted_values;
  g.count = s.size();
  if (s.empty()) return g;
  g.q1 = violin_quantile(s, 0.25);
  g.median = violin_quantile(s, 0.5);
  g.q3 = violin_quantile(s, 0.75);
  double sum = 0.0;
  for (double v : s) sum += v;
  g.mean = sum / static_cast<double>(s.size());
  if (!std::isfinite(g.mean)) {
    // The sum overflowed (values near +-1.8e308): the mean of the shares.
    const double n = static_cast<double>(s.size());
    g.mean = 0.0;
    for (double v : s) g.mean += v / n;
  }
  g.min = s.front();
  g.max = s.back();
  return g;
}

std::vector<ViolinGroupSummary> violin_group_by_category(std::span<const std::string> labels,
                                                         std::span<const double> values) {
  FirstSeenGroups g = group_first_seen(labels, values);
  // Each summary depends on its own group only, so the pool's split of the
  // work never shows in the result.
  std::vector<ViolinGroupSummary> out(g.names.size());
  ml::linalg::for_each_index(g.names.size(), [&](size_t i) {
    out[i] = violin_sort_group_values(std::move(g.names[i]), std::move(g.samples[i]));
  });
  return out;
}

OrderedViolinGroups violin_group_summary(std::vector<ViolinGroupSummary> groups, std::string_view sort_order) {
  std::vector<double> medians;
  std::vector<std::string> names;
  medians.reserve(groups.size());
  names.reserve(groups.size());
  for (const auto& g : groups) {
    medians.push_back(g.median);
    names.push_back(g.name);
  }
  OrderedViolinGroups out;
  out.source = sort_order_permutation(groups.size(), medians, names, sort_order);
  out.groups.reserve(groups.size());
  for (size_t i : out.source) out.groups.push_back(std::move(groups[i]));
  return out;
}

double violin_bandwidth_silverman(std::span<const double> s, double b) {
  const size_t c = s.size();
  if (c < 2) return 1.0;
  const double n = static_cast<double>(c);
  double sum = 0.0;
  for (double v : s) sum += v;
  const double m = sum / n;
  double ss = 0.0;
  for (double v : s) ss += (v - m) * (v - m);
  const double sd = std::sqrt(ss / n);
  const double iqr = violin_quantile(s, 0.75) - violin_quantile(s, 0.25);
  const double sd_f = sd >= 1e-9 ? sd : 1e-9;      // NaN falls to the floor
  const double iqr_f = iqr >= 1e-9 ? iqr : 1e-9;
  // A zero IQR beside a real spread (one outlier among equal values) takes
  // the deviation, so the body does not collapse onto its centre.
  const double spread = (iqr == 0.0 && sd > 0.0) ? sd : std::min(sd_f, iqr_f / 1.34);
  const double factor = b >= 0.05 ? b : 0.05;
  const double h = std::pow(n, -0.2) * (0.9 * spread) * factor;
  return h >= 1e-6 ? h : 1e-6;
}

std::vector<double> violin_kde_curve(double lo, double span, uint64_t steps, double h,
                                     std::span<const double> s) {
  std::vector<double> d(steps + 1, 0.0);
  if (!(h > 0.0)) return d;
  const double k = 0.3989422804014327 / h;
  // The window is a hair wider than four bandwidths; the exact u^2 < 16 test
  // decides, and skipped samples would only have added zero.
  const double reach = 4.0 * h * (1.0 + 1e-9);
  const double st = static_cast<double>(steps);
  for (uint64_t i = 0; i <= steps; ++i) {
    const double x = (static_cast<double>(i) / st) * span + lo;
    auto it = std::lower_bound(s.begin(), s.end(), x - reach);
    double acc = 0.0;
    for (; it != s.end() && *it <= x + reach; ++it) {
      const double u = (x - *it) / h;
      if (u * u < 16.0) acc += k * std::exp(-0.5 * u * u);
    }
    d[i] = acc;
  }
  return d;
}

}  // namespace zq::plot
