// The histogram family as the catalogue, the registration table, the in-window
// reference and the native window know it (descriptor.cpp): its styles with
// their words and sample calls, its builders and what they need to draw. The
// style table, which the family's parser and dispatcher read, is declared
// beside them in options.hpp.
#pragma once
#include "plot/family/descriptor.hpp"

namespace zq::plot {

extern const ChartBuilder kBuildHistogram;
extern const ChartBuilder kBuildHistogramOverlay;
extern const FamilyDescriptor kHistogramFamily;

}  // namespace zq::plot
