/*
 * Constant tables describe three clustering builders to the rest of the program: name, required
 * inputs, canvas size and, for the two DBSCAN ones, help with a sample call. The links run one
 * way: a parameter table feeds a help record, a ChartBuilder points to that record, and the family
 * lists the builders. Everything is constant-initialised, so code that reads the family during
 * static initialisation finds it filled.
 */
#include "plot/default/cluster_descriptor.hpp"

#include "plot/default/_3d/descriptor.hpp"

namespace zq::plot {

namespace {

// A row gives name, type and description in that order. All three are text, so swapped columns
// would still compile.
constexpr HelpParam kDbscanChartParams[] = {
    {"title", "str", "Chart title"},
    {"x_values", "list[float]", "X coordinates"},
    {"y_values", "list[float]", "Y coordinates"},
    {"eps", "float", "Neighborhood radius (default: 0.5)"},
    {"min_samples", "int", "Core point threshold (default: 5)"},
    {"show_noise", "bool", "Draw noise points (default: True)"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"point_size", "float", "Marker radius (default: 5.0)"},
    {"palette", "list[int] | None", "Custom hex palette"},
    {"background", "str | None", "Background color"},
};
// The sample draws 100 values round 0 and then 100 round 3 in both lists, so the pairs centre on
// (0, 0) and (3, 3), about 4.24 apart, far beyond the eps of 0.5.
constexpr BuilderHelp kDbscanChartHelp{
    .description = "Cluster 2D points with DBSCAN and colour them by cluster.",
    .params = kDbscanChartParams,
    .signature = "build_dbscan_chart(title, x_values, y_values, *, eps=0.5, min_samples=5, ...) -> Chart",
    .example = "import random\nxs = [random.gauss(c, 0.3) for c in (0, 3) for _ in range(100)]\nys = [random.gauss(c, 0.3) for c in (0, 3) for _ in range(100)]\nchart = zq.build_dbscan_chart(\"Clusters\", x_values=xs, y_values=ys, eps=0.5)",
};

constexpr HelpParam kDbscanChart3dParams[] = {
    {"title", "str", "Chart title"},
    {"x_values", "list[float]", "X coordinates"},
    {"y_values", "list[float]", "Y coordinates"},
    {"z_values", "list[float]", "Z coordinates"},
    {"eps", "float", "Neighborhood radius (default: 0.5)"},
    {"min_samples", "int", "Core point threshold (default: 5)"},
    {"show_noise", "bool", "Draw noise points (default: True)"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"z_label", "str", "Z-axis label"},
    {"point_size", "float", "Point size (default: 4.0)"},
    {"auto_rotate", "bool", "Spin the scene slowly (default: False)"},
};
constexpr BuilderHelp kDbscanChart3dHelp{
    .description = "Cluster 3D points with DBSCAN in a rotatable scene.",
    .params = kDbscanChart3dParams,
    .signature = "build_dbscan_chart_3d(title, x_values, y_values, z_values, *, eps=0.5, min_samples=5, show_noise=True, ...) -> Chart",
    .example = "import random\npts = [[random.gauss(c, 0.3) for _ in range(3)] for c in (0, 3) for _ in range(100)]\nchart = zq.build_dbscan_chart_3d(\"Clusters 3D\", x_values=[p[0] for p in pts], y_values=[p[1] for p in pts], z_values=[p[2] for p in pts])",
};

// These addresses can be taken before the definitions below because the header declares the
// objects extern. That declaration also gives the constexpr definitions external linkage.
constexpr const ChartBuilder* kBuilders[] = {&kBuildDbscanChart, &kBuildDbscanChart3d, &kBuildKmeansChart};

}  // namespace

constexpr ChartBuilder kBuildDbscanChart{
    .name = "build_dbscan_chart",
    .needs = "give the point coordinates `x` and `y`",
    .size = {900, 540},
    .help = &kDbscanChartHelp,
};

// The size comes from a shared 3D constant, so a change there reaches this entry too.
constexpr ChartBuilder kBuildDbscanChart3d{
    .name = "build_dbscan_chart_3d",
    .needs = "give the point coordinates `x`, `y` and `z`",
    .size = kScene3dSize,
    .help = &kDbscanChart3dHelp,
};

// No help is set, so that member keeps its default value.
constexpr ChartBuilder kBuildKmeansChart{
    .name = "build_kmeans_chart",
    .needs = "give the point coordinates `x` and `y`",
    .size = {1000, 580},
};

constexpr FamilyDescriptor kClusterChartsFamily{
    .name = "cluster",
    .builders = kBuilders,
};

}  // namespace zq::plot
