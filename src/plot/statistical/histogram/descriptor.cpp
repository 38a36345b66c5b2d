/*
 * Holds the constant tables that describe the histogram family: style rows, help texts, builders
 * and the family descriptor that ties them together. The style rows are the central table. Word
 * parsing and the choice of renderer both go through kHistogramStyles, which wraps them, and the
 * descriptor's word list is derived from them too. Adding a style therefore means adding a row
 * here along with its enum value and renderer.
 */
#include "plot/statistical/histogram/descriptor.hpp"

#include "plot/statistical/histogram/options.hpp"
#include "plot/statistical/histogram/renderers.hpp"

namespace zq::plot {

namespace {

// Thirty values from 2.1 to 7.0, used as the sample call of every row. It gives neither labels nor
// a second sample, also for the stacked and overlay rows.
constexpr std::string_view kSample =
    "values=[2.1,2.3,2.7,3.1,3.4,3.6,3.9,4.0,4.2,4.5,4.6,4.8,5.0,5.3,5.7,6.1,6.3,6.5,6.8,7.0,3.2,4.1,5.2,4.7,3.8,4.4,5.1,4.9,5.5,6.2]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr HistogramStyles::Row kStyles[] = {
    {"basic", HistogramStyle::Basic, histogram_render_basic, {"simple", "default", "vertical"}, kSample},
    {"horizontal", HistogramStyle::Horizontal, histogram_render_horizontal, {"h", "barh", "hbar"}, kSample},
    {"normalized", HistogramStyle::Normalized, histogram_render_normalized, {"probability", "density", "norm", "pdf"}, kSample},
    {"cumulative", HistogramStyle::Cumulative, histogram_render_cumulative, {"cdf", "cum"}, kSample},
    {"stacked", HistogramStyle::Stacked, histogram_render_stacked, {"stack", "stack_by"}, kSample},
    {"overlay", HistogramStyle::Overlay, histogram_render_overlay, {"overlapping", "compare", "ab"}, kSample},
    {"step", HistogramStyle::Step, histogram_render_step, {"outline", "stair"}, kSample},
    {"deluxe", HistogramStyle::Deluxe, histogram_render_deluxe, {"premium", "neon", "dark"}, kSample},
};
// Computed from the rows at compile time, so the descriptor needs no second list that could drift
// from the table.
constexpr auto kStyleWords = style_words(kStyles);

// Plain help text: the defaults quoted here and in the signature below are not read from the
// options, so a changed default must be edited here by hand.
constexpr HelpParam kHistogramParams[] = {
    {"title", "str", "Chart title"},
    {"values", "list[float]", "Samples to count"},
    {"bins", "int", "Number of bins (default: 20)"},
    {"show_counts", "bool", "Write the count over each bar (default: False)"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
    {"background", "str | None", "Background color"},
};
constexpr BuilderHelp kHistogramHelp{
    .description = "Histogram of values in equal-width bins.",
    .params = kHistogramParams,
    .signature = "build_histogram(title, values, *, bins=20, show_counts=False, ...) -> Chart",
    .example = "import random\ndata = [random.gauss(0, 1) for _ in range(1000)]\nchart = zq.build_histogram(\"Normal samples\", values=data, bins=30)",
};

// The overlay builder takes a list of samples per series, so its help has a parameter list of its
// own instead of reusing the one above.
constexpr HelpParam kHistogramOverlayParams[] = {
    {"title", "str", "Chart title"},
    {"series", "list[list[float]]", "One list of samples per series"},
    {"series_names", "list[str] | None", "Series names"},
    {"bins", "int", "Number of bins (default: 20)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
};
constexpr BuilderHelp kHistogramOverlayHelp{
    .description = "Several histograms drawn over each other.",
    .params = kHistogramOverlayParams,
    .signature = "build_histogram_overlay(title, series, *, ...) -> Chart",
    .example = "import random\na = [random.gauss(0, 1) for _ in range(500)]\nb = [random.gauss(1, 1) for _ in range(500)]\nchart = zq.build_histogram_overlay(\"Two groups\", series=[a, b])",
};

// The builders are defined further down; their extern declarations in descriptor.hpp are what
// allow their addresses to be taken here.
constexpr const ChartBuilder* kBuilders[] = {&kBuildHistogram, &kBuildHistogramOverlay};

// The statistical group's place for the family in the native window, where
// it draws nothing.
constexpr WindowKind2d kWindowKinds[] = {{"statistical", 62, "histogram"}};

}  // namespace

// The dispatcher looks rows up here by style and draws the deluxe bars when none matches, so a
// style left out of kStyles would silently draw as deluxe.
constexpr HistogramStyles kHistogramStyles{kStyles, HistogramStyle::Basic};

// The extern declaration in the header gives this constant external linkage; a constexpr object
// alone would be visible in this source file only.
constexpr ChartBuilder kBuildHistogram{
    .name = "build_histogram",
    .needs = "give the samples in `values`",
    .size = {860, 380},
    .help = &kHistogramHelp,
};

constexpr ChartBuilder kBuildHistogramOverlay{
    .name = "build_histogram_overlay",
    .needs = "give the samples in `values` (and the second sample in `overlay`)",
    .size = {860, 380},
    .help = &kHistogramOverlayHelp,
};

// Must follow kHistogramStyles, because key_of runs at compile time and needs the finished table.
// The parse lambda returns the style as a plain uint8_t, so the descriptor type need not know this
// family's enum, and style values have to fit in eight bits.
constexpr FamilyDescriptor kHistogramFamily{
    .name = "histogram",
    .styles = kStyleWords,
    .default_style = kHistogramStyles.key_of(HistogramStyle::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(histogram_parse_variant(word)); },
    .builders = kBuilders,
    .window_2d = kWindowKinds,
};

}  // namespace zq::plot
