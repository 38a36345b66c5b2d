/*
 * Constant data that describes the area chart to the rest of the program: the family points to its
 * list of builders, the list to the builder, and the builder to its help text.
 */
#include "plot/statistical/area/descriptor.hpp"

namespace zq::plot {

namespace {

constexpr HelpParam kAreaChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"fill_opacity", "float", "Opacity of the filled area (default: 0.3)"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
};
constexpr BuilderHelp kAreaChartHelp{
    .description = "Line chart with the area under it filled.",
    .params = kAreaChartParams,
    .signature = "build_area_chart(title, labels, values, *, fill_opacity=0.3, ...) -> Chart",
    .example = "chart = zq.build_area_chart(\"Downloads\", labels=[\"W1\",\"W2\",\"W3\"], values=[50.0,80.0,65.0])",
};

// Takes the builder's address before its definition below, which works because the header already
// declares it extern.
constexpr const ChartBuilder* kBuilders[] = {&kBuildAreaChart};

}  // namespace

// The extern declaration in the header gives this constant external linkage; without it, constexpr
// would keep it private to this source.
constexpr ChartBuilder kBuildAreaChart{
    .name = "build_area_chart",
    .needs = "give `labels` (or `x_labels`) and either `series` with one row per area or `values`",
    .size = {1100, 480},
    .help = &kAreaChartHelp,
};

constexpr FamilyDescriptor kAreaFamily{
    .name = "area",
    .builders = kBuilders,
};

}  // namespace zq::plot
