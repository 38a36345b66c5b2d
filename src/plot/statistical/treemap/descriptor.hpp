// The treemap family as the catalogue, the registration table, the in-window
// reference and the native window know it (descriptor.cpp): its styles with
// their words and sample calls, its builders and what they need to draw. The
// style table, which the family's parser and dispatcher read, is declared
// beside them in options.hpp.
#pragma once
#include "plot/family/descriptor.hpp"

namespace zq::plot {

extern const ChartBuilder kBuildTreemap;
extern const FamilyDescriptor kTreemapFamily;

}  // namespace zq::plot
