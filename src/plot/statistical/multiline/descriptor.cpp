/*
 * Registers the multi-line family: its one builder, the help text for it and the family record
 * that leads to both. The data is constant, and the drawing itself is in multiline.cpp.
 */
#include "plot/statistical/multiline/descriptor.hpp"

namespace zq::plot {

namespace {

// Help text only: a default quoted here sets nothing.
constexpr HelpParam kMultilineChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "X labels"},
    {"series", "list[list[float]]", "One list of values per line"},
    {"series_names", "list[str] | None", "Line names"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
    {"background", "str | None", "Background color"},
};
constexpr BuilderHelp kMultilineChartHelp{
    .description = "Line chart of several series over shared labels.",
    .params = kMultilineChartParams,
    .signature = "build_multiline_chart(title, labels, series, *, series_names=None, ...) -> Chart",
    .example = "chart = zq.build_multiline_chart(\"Temperatures\", labels=[\"Jan\",\"Feb\"], series=[[2.0,4.0],[10.0,11.0]], series_names=[\"Oslo\",\"Rome\"])",
};

// Takes the address through the header's declaration, as the builder is defined below.
constexpr const ChartBuilder* kBuilders[] = {&kBuildMultilineChart};

}  // namespace

// `needs` names the inputs in words, including the alternatives that the signature in the help
// leaves out.
constexpr ChartBuilder kBuildMultilineChart{
    .name = "build_multiline_chart",
    .needs = "give `labels` (or `x_labels`) and either `series` with one row per line or `values`",
    .size = {1100, 480},
    .help = &kMultilineChartHelp,
};

// No styles, default style or parser are given, so those members keep their default initialisers.
constexpr FamilyDescriptor kMultilineFamily{
    .name = "multiline",
    .builders = kBuilders,
};

}  // namespace zq::plot
