// The 3D charts as the registration table, the in-window reference and the
// native window know them (descriptor.cpp): their builders, what each needs to
// draw, and the window's 3D kinds.
#pragma once
#include "plot/family/descriptor.hpp"

namespace zq::plot {

// The page size of a 3D chart when the call gives none: the one every 3D page
// takes (chart3d_options_page) but those of the charts of shares, whose
// builders pass their own.
inline constexpr ChartSize kScene3dSize{900, 560};

extern const ChartBuilder kBuildScatter3dChart;
extern const ChartBuilder kBuildBar3dChart;
extern const ChartBuilder kBuildLine3dChart;
extern const ChartBuilder kBuildRadar3dChart;
extern const ChartBuilder kBuildBubble3dChart;
extern const ChartBuilder kBuildLollipop3dChart;
extern const ChartBuilder kBuildKde3dChart;
extern const ChartBuilder kBuildRidgeline3dChart;
extern const ChartBuilder kBuildPie3dChart;
extern const ChartBuilder kBuildViolin3dChart;
extern const ChartBuilder kBuildHeatmap3dChart;
extern const ChartBuilder kBuildCandlestick3dChart;
extern const ChartBuilder kBuildDumbbell3dChart;
extern const ChartBuilder kBuildFunnel3dChart;
extern const ChartBuilder kBuildSunburst3dChart;
extern const ChartBuilder kBuildStackedBar3dChart;
extern const FamilyDescriptor kCharts3dFamily;

}  // namespace zq::plot
