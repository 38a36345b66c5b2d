/*
 * Gathers the addresses of the chart families' descriptors into one constant table and hands that
 * table out as a read-only span. The table holds pointers alone, so what a family offers is
 * changed in its own folder, while adding a family takes an include and a row here. Readers walk
 * the span in table order, so a row's place is part of the result.
 */
#include "plot/family/families.hpp"

#include "plot/default/_3d/descriptor.hpp"
#include "plot/default/cluster_descriptor.hpp"
#include "plot/default/descriptor.hpp"
#include "plot/map/_3d/descriptor.hpp"
#include "plot/map/descriptor.hpp"
#include "plot/statistical/area/descriptor.hpp"
#include "plot/statistical/bar/descriptor.hpp"
#include "plot/statistical/boxplot/descriptor.hpp"
#include "plot/statistical/bubble/descriptor.hpp"
#include "plot/statistical/bullet/descriptor.hpp"
#include "plot/statistical/candlestick/descriptor.hpp"
#include "plot/statistical/dumbbell/descriptor.hpp"
#include "plot/statistical/funnel/descriptor.hpp"
#include "plot/statistical/gauge/descriptor.hpp"
#include "plot/statistical/heatmap/descriptor.hpp"
#include "plot/statistical/histogram/descriptor.hpp"
#include "plot/statistical/kde/descriptor.hpp"
#include "plot/statistical/line/descriptor.hpp"
#include "plot/statistical/lollipop/descriptor.hpp"
#include "plot/statistical/multiline/descriptor.hpp"
#include "plot/statistical/parallel/descriptor.hpp"
#include "plot/statistical/pie/descriptor.hpp"
#include "plot/statistical/radar/descriptor.hpp"
#include "plot/statistical/ridgeline/descriptor.hpp"
#include "plot/statistical/scatter/descriptor.hpp"
#include "plot/statistical/slope/descriptor.hpp"
#include "plot/statistical/sunburst/descriptor.hpp"
#include "plot/statistical/treemap/descriptor.hpp"
#include "plot/statistical/violin/descriptor.hpp"
#include "plot/statistical/waterfall/descriptor.hpp"
#include "plot/statistical/wordcloud/descriptor.hpp"

namespace zq::plot {

namespace {

// A family outside the catalogue goes after those in it. Being constexpr, the table is filled at
// compile time and can be read even during static initialisation.
constexpr const FamilyDescriptor* kFamilies[] = {
    &kBarFamily,
    &kLineFamily,
    &kScatterFamily,
    &kBubbleFamily,
    &kHistogramFamily,
    &kHeatmapFamily,
    &kPieFamily,
    &kBoxplotFamily,
    &kViolinFamily,
    &kKdeFamily,
    &kRidgelineFamily,
    &kRadarFamily,
    &kSlopeFamily,
    &kFunnelFamily,
    &kSunburstFamily,
    &kWaterfallFamily,
    &kTreemapFamily,
    &kCandlestickFamily,
    &kDumbbellFamily,
    &kBulletFamily,
    &kGaugeFamily,
    &kLollipopFamily,
    &kParallelFamily,
    &kWordcloudFamily,
    &kDefaultChartsFamily,
    &kMultilineFamily,
    &kAreaFamily,
    &kClusterChartsFamily,
    &kCharts3dFamily,
    &kMapFamily,
    &kGlobeFamily,
};

}  // namespace

// The span views static storage, so it stays valid for the whole run and callers may keep it.
std::span<const FamilyDescriptor* const> chart_families() { return kFamilies; }

}  // namespace zq::plot
