/*
 * Ties the radar's style words to its renderers and describes its chart builder, all as constant
 * tables. The rows of styles are the single source: the word list, the style table and the default
 * key are all derived from them. The family record at the end gathers these with the builder list
 * and a parse function that turns a style word into a small number.
 */
#include "plot/statistical/radar/descriptor.hpp"

#include "plot/statistical/radar/options.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

namespace {

// Shared by every row: five axes with five values per series clear the three-axis minimum, and two
// named series are enough for a legend to appear.
constexpr std::string_view kSample =
    "axes=[\"Speed\",\"Power\",\"Range\",\"Cost\",\"Style\"], series=[[80,65,70,40,75],[60,80,55,60,70]], series_names=[\"A\",\"B\"]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr RadarStyles::Row kStyles[] = {
    {"basic", RadarVariant::Basic, render_radar_basic, {"default", "classic"}, kSample},
    {"lines", RadarVariant::Lines, render_radar_lines, {"outline", "stroke", "no_fill"}, kSample},
    {"filled", RadarVariant::Filled, render_radar_filled, {"fill", "solid", "area"}, kSample},
    {"markers", RadarVariant::Markers, render_radar_markers, {"dots", "points", "marker"}, kSample},
    {"dashed", RadarVariant::Dashed, render_radar_dashed, {"dash", "dotted"}, kSample},
    {"stacked", RadarVariant::Stacked, render_radar_stacked, {"stack", "cumulative"}, kSample},
    {"polar_bar", RadarVariant::PolarBar, render_radar_polar_bar, {"polar", "bar", "radial_bar"}, kSample},
    {"gradient", RadarVariant::Gradient, render_radar_gradient, {"radial_gradient", "shade", "fade"}, kSample},
    {"deluxe", RadarVariant::Deluxe, render_radar_deluxe, {"premium", "neon", "glow"}, kSample},
};
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kRadarChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"fill", "bool", "Fill the polygon (default: True)"},
    {"width", "int", "Canvas width (default: 700)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
// The example gives three labels, the fewest axes for which a page is drawn.
constexpr BuilderHelp kRadarChartHelp{
    .description = "Radar chart of values on spokes.",
    .params = kRadarChartParams,
    .signature = "build_radar_chart(title, labels, values, *, fill=True, ...) -> Chart",
    .example = "chart = zq.build_radar_chart(\"Skills\", labels=[\"Speed\",\"Power\",\"Range\"], values=[8.0,6.0,9.0])",
};

// Points at the builder defined further down, which works because a constant's address can be
// taken once it is declared.
constexpr const ChartBuilder* kBuilders[] = {&kBuildRadarChart};

}  // namespace

constexpr RadarStyles kRadarStyles{kStyles, RadarVariant::Basic};

// The size equals the default width and height in RadarOptions; keep the two in step.
constexpr ChartBuilder kBuildRadarChart{
    .name = "build_radar_chart",
    .needs = "give axis names in `labels` (or `axes`) and either `values` or `series` with one row per shape",
    .size = {700, 560},
    .help = &kRadarChartHelp,
};

// The cast in parse loses nothing, as RadarVariant is stored in a uint8_t. An unknown word is not
// reported as an error: it gives Basic, which is 0, while "deluxe" gives 8.
constexpr FamilyDescriptor kRadarFamily{
    .name = "radar",
    .styles = kStyleWords,
    .default_style = kRadarStyles.key_of(RadarVariant::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(parse_radar_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
