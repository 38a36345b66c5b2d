// Two-sample Kolmogorov-Smirnov drift test, and the JSON command around it.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace zq::charts {

struct KsResult {
  double statistic = 0.0;  // D
  double p_value = 1.0;
};

// Both samples non-empty and finite.
KsResult ks_two_sample(std::span<const double> reference, std::span<const double> current);

// The asymptotic Kolmogorov tail Q(lambda); 1 when the series has not converged.
double kolmogorov_q(double lambda);

// {"current":[...],"reference":[...]} in, the answer object out; never fails.
std::string drift_impl(std::string_view input);

}  // namespace zq::charts
