// The area chart as the registration table and the in-window reference know
// it (descriptor.cpp): its builder and what it needs to draw.
#pragma once
#include "plot/family/descriptor.hpp"

namespace zq::plot {

extern const ChartBuilder kBuildAreaChart;
extern const FamilyDescriptor kAreaFamily;

}  // namespace zq::plot
