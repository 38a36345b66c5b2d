/*
 * Sets up the boxplot family as compile-time tables: its style words, help text, one builder and
 * the descriptor that ties them together. The style rows are the single source, since both the
 * word list and the lookup table are made from them, and the descriptor takes its words and
 * default key from those two. A table has to stand above whatever is computed from it.
 */
#include "plot/statistical/boxplot/descriptor.hpp"

#include "plot/statistical/boxplot/variant.hpp"

namespace zq::plot {

namespace {

// Shared by all ten style rows: three labels and three rows of nine values, one row per label.
constexpr std::string_view kSample =
    "labels=[\"A\",\"B\",\"C\"], series=[[1.2,2.4,2.7,3.1,3.5,3.8,4.2,5.1,6.0],[2.0,2.8,3.2,3.6,4.1,4.5,5.0,5.7,6.5],[1.8,2.2,2.6,3.0,3.4,3.9,4.3,4.9,5.5]]";

// Key, style, aliases (as the catalogue lists them) and sample call. No row
// names a renderer: the dispatcher plans each style's drawing (box_render_plan).
constexpr BoxplotStyles::Row kStyles[] = {
    {"basic", BoxStyle::Basic, nullptr, {"simple", "vertical"}, kSample},
    {"horizontal", BoxStyle::Horizontal, nullptr, {"hbox", "horiz", "h"}, kSample},
    {"notched", BoxStyle::Notched, nullptr, {"notch", "ci", "confidence"}, kSample},
    {"grouped", BoxStyle::Grouped, nullptr, {"group", "side_by_side", "multi"}, kSample},
    {"points", BoxStyle::Points, nullptr, {"all_points", "scatter", "raw"}, kSample},
    {"outliers", BoxStyle::Outliers, nullptr, {"outlier", "fliers", "anomalies"}, kSample},
    {"strip", BoxStyle::Strip, nullptr, {"swarm", "jitter", "stripplot"}, kSample},
    {"violin", BoxStyle::Violin, nullptr, {"kde_overlay", "density"}, kSample},
    {"letter_value", BoxStyle::LetterValue, nullptr, {"boxen", "lv", "tukey"}, kSample},
    {"rainbow", BoxStyle::Rainbow, nullptr, {"gradient", "spectrum", "colorful"}, kSample},
};
// Derived from the rows, so a style added to kStyles needs no second entry here.
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kBoxplotParams[] = {
    {"title", "str", "Chart title"},
    {"series", "list[list[float]]", "One list of samples per box"},
    {"labels", "list[str] | None", "Box labels"},
    {"show_outliers", "bool", "Draw outlying points (default: True)"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
constexpr BuilderHelp kBoxplotHelp{
    .description = "Box plot of each series' quartiles and outliers.",
    .params = kBoxplotParams,
    .signature = "build_boxplot(title, series, *, show_outliers=True, ...) -> Chart",
    .example = "import random\ngroups = [[random.gauss(m, 1) for _ in range(100)] for m in (0, 1, 2)]\nchart = zq.build_boxplot(\"Groups\", series=groups, labels=[\"a\",\"b\",\"c\"])",
};

// Only the address is taken, so the builder's definition may follow further down.
constexpr const ChartBuilder* kBuilders[] = {&kBuildBoxplot};

}  // namespace

constexpr BoxplotStyles kBoxplotStyles{kStyles, BoxStyle::Basic};

constexpr ChartBuilder kBuildBoxplot{
    .name = "build_boxplot",
    .needs = "give the samples in `values` (grouped by `labels`), or `series` with one row per box",
    .size = {900, 500},
    .help = &kBoxplotHelp,
};

// The parsed style is handed on as one byte, so the enumerator values must stay within 0 to 255.
// The default is looked up by enumerator, so a renamed key in kStyles carries over.
constexpr FamilyDescriptor kBoxplotFamily{
    .name = "boxplot",
    .styles = kStyleWords,
    .default_style = kBoxplotStyles.key_of(BoxStyle::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(box_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
