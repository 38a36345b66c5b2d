/*
 * Describes the ridgeline family as constant data. Each row of kStyles ties a key and its aliases
 * to an enum value and a renderer. kRidgelineStyles wraps those rows for the parser and dispatcher
 * in variant.cpp, while kStyleWords is derived from the same rows for the family descriptor, so
 * the two can't drift apart. The descriptor also carries the default key, a parse function and the
 * builder list, through which the chart builder and its help are reached.
 */
#include "plot/statistical/ridgeline/descriptor.hpp"

#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

namespace {

// Twenty values with a category for each, five in a row for A to D; the two lists must stay
// equally long because they pair up by position.
constexpr std::string_view kSample =
    "categories=[\"A\",\"A\",\"A\",\"A\",\"A\",\"B\",\"B\",\"B\",\"B\",\"B\",\"C\",\"C\",\"C\",\"C\",\"C\",\"D\",\"D\",\"D\",\"D\",\"D\"], values=[1.2,2.4,2.7,3.1,3.5,2.0,2.8,3.2,3.6,4.1,1.8,2.2,2.6,3.0,3.4,2.3,2.9,3.5,3.9,4.4]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr RidgelineStyles::Row kStyles[] = {
    {"basic", RidgelineStyle::Basic, render_ridgeline_basic, {"filled", "default", "single", "multi"}, kSample},
    {"gradient", RidgelineStyle::Gradient, render_ridgeline_gradient, {"shade", "fade", "vgrad"}, kSample},
    {"lines", RidgelineStyle::Lines, render_ridgeline_lines, {"outline", "stroke", "no_fill"}, kSample},
    {"quartiles", RidgelineStyle::Quartiles, render_ridgeline_quartiles, {"q", "qrt", "iqr"}, kSample},
    {"mean", RidgelineStyle::Mean, render_ridgeline_mean, {"average", "avg", "mean_dot"}, kSample},
    {"rug", RidgelineStyle::Rug, render_ridgeline_rug, {"ticks", "carpet", "rugplot"}, kSample},
    {"heatmap", RidgelineStyle::Heatmap, render_ridgeline_heatmap, {"heat", "rainbow", "colored"}, kSample},
    {"spaced", RidgelineStyle::Spaced, render_ridgeline_spaced, {"separated", "no_overlap", "split"}, kSample},
    {"deluxe", RidgelineStyle::Deluxe, render_ridgeline_deluxe, {"premium", "aurora", "neon"}, kSample},
};
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kRidgelineChartParams[] = {
    {"title", "str", "Chart title"},
    {"series", "list[list[float]]", "One list of samples per ridge"},
    {"labels", "list[str] | None", "Ridge labels"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
};
constexpr BuilderHelp kRidgelineChartHelp{
    .description = "Ridgeline of stacked density curves.",
    .params = kRidgelineChartParams,
    .signature = "build_ridgeline_chart(title, series, *, ...) -> Chart",
    .example = "import random\nrows = [[random.gauss(m, 1) for _ in range(200)] for m in range(4)]\nchart = zq.build_ridgeline_chart(\"Ridges\", series=rows)",
};

// Takes the builder's address ahead of its definition below, so the name must already be declared
// by a header.
constexpr const ChartBuilder* kBuilders[] = {&kBuildRidgelineChart};

}  // namespace

// The extern declaration in renderers.hpp gives this constant external linkage; without it a
// namespace-scope constexpr would be private to this file and variant.cpp could not link to it.
constexpr RidgelineStyles kRidgelineStyles{kStyles, RidgelineStyle::Basic};

constexpr ChartBuilder kBuildRidgelineChart{
    .name = "build_ridgeline_chart",
    .needs = "give the samples in `values` (grouped by `labels` or `categories`), or `series` with one row per ridge",
    .size = {900, 520},
    .help = &kRidgelineChartHelp,
};

// The parse lambda narrows the enum to its own underlying type, uint8_t, so no value is lost. The
// default key is looked up from the table rather than spelled again, so renaming the row's key
// carries over.
constexpr FamilyDescriptor kRidgelineFamily{
    .name = "ridgeline",
    .styles = kStyleWords,
    .default_style = kRidgelineStyles.key_of(RidgelineStyle::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(parse_ridgeline_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
