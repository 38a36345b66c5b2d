// The globe as the registration table, the in-window reference and the native
// window know it (descriptor.cpp): its builder, what it needs to draw, and the
// window's globe kind.
#pragma once
#include "plot/family/descriptor.hpp"

namespace zq::plot {

extern const ChartBuilder kBuildGlobe3dChart;
extern const FamilyDescriptor kGlobeFamily;

}  // namespace zq::plot
