/*
 * Ties each waterfall style word to its variant and render function in one table, and builds the
 * rest of the family from it. kWaterfallStyles wraps the table for the parsing and dispatch in
 * variant.cpp, kStyleWords is computed from the same rows, and the family descriptor gathers the
 * words, the parser and the builder with its help. It is all constexpr, so none of it depends on
 * start-up order.
 */
#include "plot/statistical/waterfall/descriptor.hpp"

#include "plot/statistical/waterfall/options.hpp"

namespace zq::plot {

namespace {

// The last value restates the sum of those before it: 100 + 30 - 15 + 40 = 155.
constexpr std::string_view kSample =
    "labels=[\"Start\",\"Q1\",\"Q2\",\"Q3\",\"End\"], values=[100,30,-15,40,155]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr WaterfallStyles::Row kStyles[] = {
    {"basic", WaterfallVariant::Basic, render_waterfall_basic, {"default", "classic", "bars"}, kSample},
    {"stepped", WaterfallVariant::Stepped, render_waterfall_stepped, {"step", "staircase", "stairs"}, kSample},
    {"lollipop", WaterfallVariant::Lollipop, render_waterfall_lollipop, {"stick", "popsicle", "lolly"}, kSample},
    {"arrowed", WaterfallVariant::Arrowed, render_waterfall_arrowed, {"arrow", "directional", "tipped"}, kSample},
    {"delta", WaterfallVariant::Delta, render_waterfall_delta, {"percent", "annotated", "pct"}, kSample},
    {"horizontal", WaterfallVariant::Horizontal, render_waterfall_horizontal, {"rows", "sideways", "h"}, kSample},
};
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kWaterfallParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"show_total", "bool", "Add a total bar (default: True)"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
constexpr BuilderHelp kWaterfallHelp{
    .description = "Waterfall of gains and losses to a total.",
    .params = kWaterfallParams,
    .signature = "build_waterfall(title, labels, values, *, show_total=True, ...) -> Chart",
    .example = "chart = zq.build_waterfall(\"Profit\", labels=[\"Sales\",\"Costs\",\"Tax\"], values=[500.0,-300.0,-50.0])",
};

// Only the address is taken, so the builder can be defined further down, after the help it points
// to.
constexpr const ChartBuilder* kBuilders[] = {&kBuildWaterfall};

}  // namespace

// The extern declaration in options.hpp gives this constexpr object external linkage; without it
// variant.cpp could not link to the table.
constexpr WaterfallStyles kWaterfallStyles{kStyles, WaterfallVariant::Basic};

// The size repeats the defaults in WaterfallOptions and in the help texts for width and height, so
// the three change together.
constexpr ChartBuilder kBuildWaterfall{
    .name = "build_waterfall",
    .needs = "give `labels` and `values`",
    .size = {900, 480},
    .help = &kWaterfallHelp,
};

// The parser's cast loses nothing, as the enum is itself a uint8_t.
constexpr FamilyDescriptor kWaterfallFamily{
    .name = "waterfall",
    .styles = kStyleWords,
    .default_style = kWaterfallStyles.key_of(WaterfallVariant::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(waterfall_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
