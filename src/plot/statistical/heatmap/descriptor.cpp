/*
 * Describes the heatmap family as constant tables: its style words, renderers, help, builder and
 * window entry. The style table is the common source, from which both the word list and the style
 * lookup are built, and the default key is found through that lookup. The family descriptor at the
 * end gathers these pieces for whoever lists or parses chart families. Nothing is drawn here; the
 * rows merely point at the render functions.
 */
#include "plot/statistical/heatmap/descriptor.hpp"

#include "plot/statistical/heatmap/common.hpp"
#include "plot/statistical/heatmap/options.hpp"
#include "plot/statistical/heatmap/renderers.hpp"

namespace zq::plot {

namespace {

// Five row labels by four column labels need the 20 values given, row by row: Mon takes 5, 9, 7,
// 3. All styles share this sample, so a change must keep the counts in step.
constexpr std::string_view kSample =
    "labels=[\"Mon\",\"Tue\",\"Wed\",\"Thu\",\"Fri\"], col_labels=[\"8h\",\"12h\",\"16h\",\"20h\"], values=[5,9,7,3,6,12,10,4,8,15,13,7,4,8,11,5,3,7,9,2]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr HeatmapStyles::Row kStyles[] = {
    {"basic", kHeatmapBasic, heatmap_render_common, {"simple", "default", "matrix"}, kSample},
    {"annotated", kHeatmapAnnotated, heatmap_render_annotated, {"annotate", "labeled", "values"}, kSample},
    {"categorical", kHeatmapCategorical, heatmap_render_categorical, {"category", "discrete_labels", "cat"}, kSample},
    {"unequal", kHeatmapUneven, heatmap_render_uneven, {"irregular", "weighted", "uneven"}, kSample},
    {"log", kHeatmapLog, heatmap_render_log, {"logarithmic", "log_scale", "log10"}, kSample},
    {"discrete", kHeatmapBinned, heatmap_render_binned, {"binned", "stepped", "bands"}, kSample},
    {"correlation", kHeatmapDiverging, heatmap_render_diverging, {"corr", "diverging", "pearson"}, kSample},
    {"density", kHeatmapSmooth, heatmap_render_smooth, {"imshow", "viridis", "smooth"}, kSample},
    {"contour", kHeatmapContour, heatmap_render_contour, {"iso", "isolines", "level"}, kSample},
    {"temporal", kHeatmapCalendar, heatmap_render_calendar, {"calendar", "time", "date", "timeseries"}, kSample},
    {"cluster", kHeatmapCluster, heatmap_render_cluster, {"clustermap", "dendrogram", "reorder"}, kSample},
    {"bubble", kHeatmapBubble, heatmap_render_bubble, {"size_scaled", "circle_heatmap", "punchcard"}, kSample},
    {"marginal", kHeatmapMarginal, heatmap_render_marginal, {"with_marginals", "histograms", "side_bars"}, kSample},
    {"confusion", kHeatmapConfusion, heatmap_render_confusion, {"confusion_matrix", "classifier", "cm"}, kSample},
    {"pivot", kHeatmapPivot, heatmap_render_pivot, {"pivot_table", "totals", "summary"}, kSample},
};
// Derived from the table, so a word added to a row needs no second entry here.
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kHeatmapParams[] = {
    {"title", "str", "Chart title"},
    {"matrix", "list[list[float]]", "Rows of cell values"},
    {"x_labels", "list[str] | None", "Column labels"},
    {"y_labels", "list[str] | None", "Row labels"},
    {"show_values", "bool", "Write each cell's value (default: False)"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
};
constexpr BuilderHelp kHeatmapHelp{
    .description = "Heatmap of a matrix of values.",
    .params = kHeatmapParams,
    .signature = "build_heatmap(title, matrix, *, show_values=False, ...) -> Chart",
    .example = "chart = zq.build_heatmap(\"Correlation\", matrix=[[1.0,0.4],[0.4,1.0]], x_labels=[\"a\",\"b\"], y_labels=[\"a\",\"b\"])",
};

// Takes only the address of kBuildHeatmap, which is defined further down and therefore must
// already be declared at this point.
constexpr const ChartBuilder* kBuilders[] = {&kBuildHeatmap};

// The statistical group's place for the family in the native window, where
// it draws nothing.
constexpr WindowKind2d kWindowKinds[] = {{"statistical", 61, "heatmap"}};

}  // namespace

// Pairs the table with the basic style as its default; the family descriptor asks it for that
// style's key.
constexpr HeatmapStyles kHeatmapStyles{kStyles, kHeatmapBasic};

// The counts in `needs` match heatmap_shape: five labels with four column labels need 20 values,
// while five labels alone name both axes and need 25.
constexpr ChartBuilder kBuildHeatmap{
    .name = "build_heatmap",
    .needs = "give row names in `labels` and the cells in `values` (one per row and column, row by row; `col_labels` names the columns, else `labels`), or `series` with one row per label",
    .size = {720, 440},
    .help = &kHeatmapHelp,
};

// The default is looked up by style, giving "basic", so renaming that key in the table carries
// over. The parser captures nothing and narrows the style to 8 bits, so style values must stay
// below 256.
constexpr FamilyDescriptor kHeatmapFamily{
    .name = "heatmap",
    .styles = kStyleWords,
    .default_style = kHeatmapStyles.key_of(kHeatmapBasic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(heatmap_parse_variant(word)); },
    .builders = kBuilders,
    .window_2d = kWindowKinds,
};

}  // namespace zq::plot
