/*
 * Describes the globe chart to the rest of the program as constant data: a builder with its help
 * entry, and one 3D window kind tied to the globe's paint and hit functions. The family record
 * points at both tables.
 */
#include "plot/map/_3d/descriptor.hpp"

#include "plot/map/_3d/globe.hpp"

namespace zq::plot {

namespace {

constexpr HelpParam kGlobe3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"auto_rotate", "bool", "Spin the globe slowly (default: True)"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"z_label", "str", "Z-axis label"},
};
constexpr BuilderHelp kGlobe3dChartHelp{
    .description = "Rotatable globe with a marker per country.",
    .params = kGlobe3dChartParams,
    .signature = "build_globe3d_chart(title, labels, values, *, auto_rotate=True, ...) -> Chart",
    .example = "chart = zq.build_globe3d_chart(\"World\", labels=[\"FR\",\"US\",\"JP\"], values=[67.0,331.0,125.0])",
};

constexpr const ChartBuilder* kBuilders[] = {&kBuildGlobe3dChart};

constexpr WindowKind3d kWindowKinds[] = {
    {"map", map::kGlobeKind, "globe_3d", map::globe_paint, map::globe_hit_points},
};

}  // namespace

// The header's extern declaration gives this constexpr object external linkage; without that
// include it would be private to this file.
constexpr ChartBuilder kBuildGlobe3dChart{
    .name = "build_globe3d_chart",
    .needs = "give `lats`, `lons` and `values`, or country names in `labels` with `values`",
    .size = {800, 600},
    .help = &kGlobe3dChartHelp,
};

// styles and parse keep their defaults, empty and null, as this family is outside the catalogue.
constexpr FamilyDescriptor kGlobeFamily{
    .name = "globe",
    .builders = kBuilders,
    .window_3d = kWindowKinds,
};

}  // namespace zq::plot
