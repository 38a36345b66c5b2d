// Samples gathered by their key in order of first appearance: the grouping
// of the density families (violins, density curves, ridgelines).
#pragma once
#include <span>
#include <string>
#include <vector>

namespace zq::plot {

struct FirstSeenGroups {
  std::vector<std::string> names;
  std::vector<std::vector<double>> samples;  // input order
};

// keys[i] pairs with values[i] up to the shorter list; keys compare byte for
// byte. Non-finite values are dropped with their key, so a key whose values
// are all non-finite makes no group.
FirstSeenGroups group_first_seen(std::span<const std::string> keys, std::span<const double> values);

}  // namespace zq::plot
