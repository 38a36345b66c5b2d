/*
 * Describes the scatter family as constant data: a row table links a style's key, enum value,
 * render function, aliases and sample call, and the style lookup and the family's word list are
 * both built from those rows. The family descriptor takes its default key from the lookup and
 * reaches the builder, with its help text, through a pointer list. All of it is constexpr, so a
 * value must be defined above the place that reads it, while an address needs just a declaration.
 */
#include "plot/statistical/scatter/descriptor.hpp"

#include "plot/statistical/scatter/categorical.hpp"
#include "plot/statistical/scatter/glow.hpp"
#include "plot/statistical/scatter/gradient.hpp"
#include "plot/statistical/scatter/labeled.hpp"
#include "plot/statistical/scatter/nova.hpp"
#include "plot/statistical/scatter/regression.hpp"
#include "plot/statistical/scatter/stellar.hpp"
#include "plot/statistical/scatter/symbols.hpp"
#include "plot/statistical/scatter/variant.hpp"

namespace zq::plot {

namespace {

constexpr std::string_view kSample =
    "x=[1,2,3,4,5,6,7,8,9,10], y=[2,5,3,8,7,9,6,11,9,13]";
// One category per point, ten in all: A four times, B and C three times each.
constexpr std::string_view kSampleCategorical =
    "x=[1,2,3,4,5,6,7,8,9,10], y=[2,5,3,8,7,9,6,11,9,13], categories=[\"A\",\"B\",\"A\",\"B\",\"C\",\"A\",\"C\",\"B\",\"A\",\"C\"]";
// The values rise by one with x, so the colour moves steadily from left to right.
constexpr std::string_view kSampleGradient =
    "x=[1,2,3,4,5,6,7,8,9,10], y=[2,5,3,8,7,9,6,11,9,13], values=[1,2,3,4,5,6,7,8,9,10]";
// One-letter labels stay far below the 20 bytes at which the labelled style cuts a text.
constexpr std::string_view kSampleLabeled =
    "x=[1,2,3,4,5,6], y=[2,5,3,8,7,9], labels=[\"A\",\"B\",\"C\",\"D\",\"E\",\"F\"]";
// Nearly straight on purpose of a fit: least squares gives a slope of about 1.627 and an intercept
// of 0.44.
constexpr std::string_view kSampleRegression =
    "x=[1,2,3,4,5,6,7,8,9,10], y=[2,3.8,5.1,7.2,8.5,10.3,11.8,13.4,15.1,16.7]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr ScatterStyles::Row kStyles[] = {
    {"basic", ScatterStyle::Basic, scatter_render_plain, {"simple", "default"}, kSample},
    {"categorical", ScatterStyle::Categorical, scatter_render_categorical, {"grouped", "groups", "category"}, kSampleCategorical},
    {"gradient", ScatterStyle::Gradient, scatter_render_gradient, {"colorscale", "continuous", "scaled"}, kSampleGradient},
    {"symbols", ScatterStyle::Symbols, scatter_render_symbols, {"marker", "markers", "shape", "shapes"}, kSample},
    {"labeled", ScatterStyle::Labeled, scatter_render_labeled, {"labels", "text", "annotated"}, kSampleLabeled},
    {"regression", ScatterStyle::Regression, scatter_render_regression, {"trendline", "fit", "ols"}, kSampleRegression},
    {"galaxy", ScatterStyle::Glow, scatter_render_glow, {"nebula", "cosmic", "glow"}, kSample},
    {"nova", ScatterStyle::Nova, scatter_render_nova, {"burst", "starburst", "spike"}, kSample},
    {"deluxe", ScatterStyle::Stellar, scatter_render_stellar, {"premium", "stellar", "dark"}, kSample},
};
// Derived from the rows at compile time, so a new row needs no second word list.
constexpr auto kStyleWords = style_words(kStyles);

// Help text only: a default quoted in these strings is not read from the code that applies it, so
// the two have to be changed together.
constexpr HelpParam kScatterChartParams[] = {
    {"title", "str", "Chart title"},
    {"x_values", "list[float]", "X coordinates"},
    {"y_values", "list[float]", "Y coordinates"},
    {"point_size", "float", "Marker radius (default: 5.0)"},
    {"show_regression", "bool", "Draw a fitted line (default: False)"},
    {"labels", "list[str] | None", "Point labels"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
    {"background", "str | None", "Background color"},
    {"theme", "str | None", "Theme preset name"},
    {"legend_position", "str", "\"right\", \"bottom\", \"top\""},
    {"gridlines", "bool", "Horizontal gridlines (default: True)"},
    {"variant", "str", "Style variant (default: \"basic\")"},
    {"sort_order", "str", "\"asc\", \"desc\", or \"\""},
};
constexpr BuilderHelp kScatterChartHelp{
    .description = "Scatter chart of x and y values.",
    .params = kScatterChartParams,
    .signature = "build_scatter_chart(title, x_values, y_values, *, point_size=5.0, show_regression=False, hover_json=None, ...) -> Chart",
    .example = "chart = zq.build_scatter_chart(\"Height vs weight\", x_values=[160.0,172.0,185.0], y_values=[55.0,70.0,82.0])",
};

// Takes the address of a builder defined further down, which works because descriptor.hpp already
// declares it extern.
constexpr const ChartBuilder* kBuilders[] = {&kBuildScatterChart};

}  // namespace

// Has to stand above kScatterFamily, whose constant initializer calls key_of on it.
constexpr ScatterStyles kScatterStyles{kStyles, ScatterStyle::Basic};

// The height is 40 px more than that of kScatterStylePageSize.
constexpr ChartBuilder kBuildScatterChart{
    .name = "build_scatter_chart",
    .needs = "give `x` and `y`, or `values`",
    .size = {900, 540},
    .help = &kScatterChartHelp,
};

// The parse lambda captures nothing and turns the scatter enum into a plain byte, so the enum's
// values have to stay within 0 to 255.
constexpr FamilyDescriptor kScatterFamily{
    .name = "scatter",
    .styles = kStyleWords,
    .default_style = kScatterStyles.key_of(ScatterStyle::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(scatter_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
