/*
 * Tests whether two samples differ in distribution, from JSON request to JSON answer. The command
 * reads both lists, answers malformed, empty or non-finite input with an error, and passes the
 * rest to the two-sample test. That test takes the largest gap between the sorted samples and
 * turns it, scaled by the sample sizes, into a p-value through the tail series.
 */
#include "bindings/commands/charts/drift.hpp"

#include "bindings/commands/charts/command_answer.hpp"
#include "core/text/json/typed.hpp"
#include "core/text/json/writer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zq::charts {

// Sums 2 * (-1)^(k-1) * exp(-2 k² lambda²) until a term falls below 1e-10: lambda 1 gives 0.2707 -
// 0.0007, about 0.27. At lambda 0 the terms stay at 2 and -2, so the loop runs out.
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

// An empty sample would divide by zero; a NaN equals nothing, so the merge loop could stop
// advancing and never end.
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
    // For {1,2} against {2,3} the gaps are 0.5, 0.5 and 0, so D is 0.5.
    const double gap = std::fabs(static_cast<double>(i) / dn - static_cast<double>(j) / dm);
    if (gap > d) d = gap;
  }
  const double en = std::sqrt(dn * dm / (dn + dm));
  const double lambda = (0.11 / en + (0.12 + en)) * d;
  return {d, kolmogorov_q(lambda)};
}

}  // namespace zq::charts

namespace zq::charts {

namespace {
constexpr std::string_view kDriftKeys[] = {"reference", "current"};

bool finite(const std::vector<double>& v) {
  for (double d : v)
    if (!std::isfinite(d)) return false;
  return true;
}
}  // namespace

std::string drift_impl(std::string_view input) {
  std::vector<double> reference, current;
  json::Reader r(input);
  try {
    // Tells an absent key, a JSON error, from an empty list, which gets its own answer below.
    bool seen[2] = {false, false};
    json::read_record(r, {"struct In", kDriftKeys, -1}, [&](size_t idx, json::Reader& rr) {
      seen[idx] = true;
      (idx == 0 ? reference : current) = json::read_f64_list(rr);
    });
    for (size_t i = 0; i < 2; ++i)
      if (!seen[i]) throw json::Error(json::missing_field(kDriftKeys[i]));
    r.finish();
  } catch (const json::Error& e) {
    return invalid_json_answer(e, r);
  }
  if (reference.empty() || current.empty()) return error_answer("empty array");
  // Numbers read from JSON are finite; other callers get the same refusal.
  if (!finite(reference) || !finite(current)) return error_answer("samples must hold finite numbers");
  const KsResult ks = ks_two_sample(reference, current);
  std::string out = "{\"drift_detected\":";
  out += ks.p_value < 0.05 ? "true" : "false";
  out += ",\"ks_statistic\":";
  json::append_number(out, ks.statistic);
  out += ",\"n_current\":";
  json::append_uint(out, current.size());
  out += ",\"n_reference\":";
  json::append_uint(out, reference.size());
  out += ",\"ok\":true,\"p_value\":";
  json::append_number(out, ks.p_value);
  out += '}';
  return out;
}

}  // namespace zq::charts
