// The default charts (the lean bar page, the bar, horizontal-bar and line
// charts, and `plot`) as the registration table, the in-window reference and
// the native window know them (descriptor.cpp): their builders, what each
// needs to draw, and the window's line, scatter and bar kinds.
#pragma once
#include "plot/family/descriptor.hpp"

namespace zq::plot {

extern const ChartBuilder kBuildHtmlChart;
extern const ChartBuilder kBuildBarChart;
extern const ChartBuilder kBuildHbar;
extern const ChartBuilder kBuildLineChart;
extern const ChartBuilder kPlotFunction;
extern const FamilyDescriptor kDefaultChartsFamily;

}  // namespace zq::plot
