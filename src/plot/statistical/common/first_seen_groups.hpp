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

enum class NonFinite : bool { Drop, Keep };

// keys[i] pairs with values[i] up to the shorter list; keys compare byte for
// byte. Dropped non-finite values take their key with them, so a key whose
// values are all non-finite then makes no group.
FirstSeenGroups group_first_seen(std::span<const std::string> keys, std::span<const double> values,
                                 NonFinite non_finite = NonFinite::Drop);

}  // namespace zq::plot
