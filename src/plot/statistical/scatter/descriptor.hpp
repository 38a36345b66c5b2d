// The scatter family as the catalogue, the registration table, the in-window
// reference and the native window know it (descriptor.cpp): its styles with
// their words and sample calls, its builders and what they need to draw. The
// style table, which the family's parser and dispatcher read, is declared
// beside them in variant.hpp.
#pragma once
#include "plot/family/descriptor.hpp"

namespace zq::plot {

// A page of a style is shorter than the default page (no style asked for),
// whose size the builder's row gives.
inline constexpr ChartSize kScatterStylePageSize{900, 500};

extern const ChartBuilder kBuildScatterChart;
extern const FamilyDescriptor kScatterFamily;

}  // namespace zq::plot
