// The world-map charts as the registration table, the in-window reference and
// the native window know them (descriptor.cpp): their builders, what each
// needs to draw, and the window's map kinds.
#pragma once
#include "plot/family/descriptor.hpp"

namespace zq::plot {

extern const ChartBuilder kBuildBubbleMap;
extern const ChartBuilder kBuildChoropleth;
extern const FamilyDescriptor kMapFamily;

}  // namespace zq::plot
