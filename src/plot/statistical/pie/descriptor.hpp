// The pie family as the catalogue, the registration table, the in-window
// reference and the native window know it (descriptor.cpp): its styles with
// their words and sample calls, its builders and what they need to draw. The
// style table, which the family's parser and dispatcher read, is declared
// beside them in options.hpp.
#pragma once
#include "plot/family/descriptor.hpp"

namespace zq::plot {

extern const ChartBuilder kBuildPieChart;
extern const ChartBuilder kBuildPie;
extern const ChartBuilder kBuildDonutChart;
extern const FamilyDescriptor kPieFamily;

}  // namespace zq::plot
