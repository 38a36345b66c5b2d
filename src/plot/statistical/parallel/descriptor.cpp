/*
 * Registers the parallel-coordinates family as compile-time constants. One table ties each style
 * word to its variant, renderer, aliases and sample call; the style table built on it serves both
 * word lookup and rendering. The family record hands the words, default key, parser and builder
 * list to its readers. A new style needs an enum value, a renderer declared in options.hpp and a
 * row here.
 */
#include "plot/statistical/parallel/descriptor.hpp"

#include "plot/statistical/parallel/options.hpp"

namespace zq::plot {

namespace {

constexpr std::string_view kSample =
    "axes=[\"Speed\",\"Power\",\"Range\",\"Cost\"], series=[[80,65,70,40],[60,80,55,60],[40,70,90,75]], series_names=[\"A\",\"B\",\"C\"]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr ParallelStyles::Row kStyles[] = {
    {"basic", ParallelVariant::Basic, render_parallel_basic, {"default", "classic", "lines"}, kSample},
    {"smooth", ParallelVariant::Smooth, parallel_render_smooth, {"curved", "bezier", "spline"}, kSample},
    {"categorical", ParallelVariant::Categorical, parallel_render_categorical, {"category", "groups", "colored"}, kSample},
    {"highlight", ParallelVariant::Highlight, render_parallel_highlight, {"spotlight", "focus", "dim"}, kSample},
    {"density", ParallelVariant::Density, render_parallel_density, {"fade", "translucent", "alpha"}, kSample},
    {"gradient", ParallelVariant::Gradient, parallel_render_gradient, {"value", "ramp", "shaded"}, kSample},
    {"deluxe", ParallelVariant::Deluxe, parallel_render_deluxe, {"neon", "dark", "premium"}, kSample},
    {"arc", ParallelVariant::Arc, parallel_render_arc, {"bezier_color", "smooth_color", "colored_bezier"}, kSample},
    {"ribbon", ParallelVariant::Ribbon, render_parallel_ribbon, {"flow", "band", "filled_bezier"}, kSample},
};
// Derived from the rows above, so a style added there reaches the family record without a second
// list to keep in step.
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kParallelParams[] = {
    {"title", "str", "Chart title"},
    {"series", "list[list[float]]", "One list of values per item"},
    {"dimensions", "list[str]", "Axis names"},
    {"labels", "list[str] | None", "Item labels"},
    {"width", "int", "Canvas width (default: 1000)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
};
constexpr BuilderHelp kParallelHelp{
    .description = "Parallel coordinates of several dimensions.",
    .params = kParallelParams,
    .signature = "build_parallel(title, series, dimensions, *, ...) -> Chart",
    .example = "chart = zq.build_parallel(\"Cars\", series=[[4.0,120.0,30.0],[8.0,300.0,15.0]], dimensions=[\"cyl\",\"hp\",\"mpg\"])",
};

constexpr const ChartBuilder* kBuilders[] = {&kBuildParallel};

}  // namespace

// The `extern` declaration in options.hpp gives this constant external linkage; a namespace-scope
// constexpr object is otherwise private to its source file, and variant.cpp could not link to it.
constexpr ParallelStyles kParallelStyles{kStyles, ParallelVariant::Basic};

constexpr ChartBuilder kBuildParallel{
    .name = "build_parallel",
    .needs = "give two or more axis names in `axes` (or `labels`) and `series` with one row per line",
    .size = {1000, 500},
    .help = &kParallelHelp,
};

// The parser hands out a plain number: the enum's underlying type is uint8_t, so the cast loses
// nothing. "arc" gives 7, while "Arc" matches no word, falls back to Basic and gives 0.
constexpr FamilyDescriptor kParallelFamily{
    .name = "parallel",
    .styles = kStyleWords,
    .default_style = kParallelStyles.key_of(ParallelVariant::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(parallel_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
