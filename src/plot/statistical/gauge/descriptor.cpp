/*
 * Ties the gauge family's style words to their renderers and describes its builder. The rows of
 * kStyles are the source: the style table, the word list and the default style's key are all
 * derived from them at compile time, so they cannot drift apart. kGaugeFamily gathers these with
 * the parser and the builder list into one record.
 */
#include "plot/statistical/gauge/descriptor.hpp"

#include "plot/statistical/gauge/options.hpp"

namespace zq::plot {

namespace {

// All rows share this argument list, so an edit here changes the sample of every style.
constexpr std::string_view kSample =
    "value=72, min_val=0, max_val=100, label=\"Score\"";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr GaugeStyles::Row kStyles[] = {
    {"basic", GaugeStyle::Basic, render_gauge_basic, {"default", "half", "classic"}, kSample},
    {"radial", GaugeStyle::Radial, render_gauge_radial, {"donut", "ring", "full"}, kSample},
    {"arc270", GaugeStyle::Arc270, render_gauge_arc270, {"three_quarter", "arc", "wide"}, kSample},
    {"sleek", GaugeStyle::Sleek, render_gauge_sleek, {"minimal", "clean", "flat"}, kSample},
    {"tick", GaugeStyle::Tick, render_gauge_tick, {"tickmarks", "scaled", "ruler"}, kSample},
    {"segmented", GaugeStyle::Segmented, render_gauge_segmented, {"battery", "signal", "chunked"}, kSample},
    {"glow", GaugeStyle::Glow, render_gauge_glow, {"neon", "halo", "luminous"}, kSample},
    {"concentric", GaugeStyle::Concentric, render_gauge_concentric, {"rings", "target", "dual"}, kSample},
};
// Taken from the rows, so a new row brings its key and aliases along.
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kGaugeParams[] = {
    {"title", "str", "Chart title"},
    {"value", "float", "Value shown by the needle"},
    {"min_value", "float", "Lower end (default: 0)"},
    {"max_value", "float", "Upper end (default: 100)"},
    {"unit", "str", "Unit written after the value"},
    {"width", "int", "Canvas width (default: 500)"},
    {"height", "int", "Canvas height (default: 350)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
constexpr BuilderHelp kGaugeHelp{
    .description = "Gauge of one value within a range.",
    .params = kGaugeParams,
    .signature = "build_gauge(title, value, *, min_value=0, max_value=100, ...) -> Chart",
    .example = "chart = zq.build_gauge(\"CPU\", value=73.0, unit=\"%\")",
};

// Only the address is needed here, so kBuildGauge may be defined further down.
constexpr const ChartBuilder* kBuilders[] = {&kBuildGauge};

}  // namespace

// Has to stay above kGaugeFamily, whose constant initializer calls key_of on it.
constexpr GaugeStyles kGaugeStyles{kStyles, GaugeStyle::Basic};

constexpr ChartBuilder kBuildGauge{
    .name = "build_gauge",
    .needs = "give `value`, or `values`",
    .size = {400, 300},
    .help = &kGaugeHelp,
};

// The default is looked up by enum value, so renaming the key in its row is enough. The parser's
// lambda captures nothing and narrows the style to uint8_t, which keeps the enum type out of its
// result.
constexpr FamilyDescriptor kGaugeFamily{
    .name = "gauge",
    .styles = kStyleWords,
    .default_style = kGaugeStyles.key_of(GaugeStyle::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(gauge_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
