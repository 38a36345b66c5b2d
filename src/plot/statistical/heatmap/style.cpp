/*
 * Turns a style word into its HeatmapStyle number, with basic as the answer for everything
 * unrecognised. A name first has to pass a length check; only then is it looked up in a constant
 * table where several words can share one style. The two length limits are set by hand from the
 * table, so they have to change along with it.
 */
#include <array>

#include "plot/statistical/heatmap/options.hpp"
#include "plot/statistical/common/word_table.hpp"

namespace zq::plot {

namespace {

using W = WordEntry<uint8_t>;

// The words are grouped by style, not sorted. An extra entry without raising 61 does not compile,
// while a removed one leaves a value-initialised entry at the end. Near words can name different
// styles, as "discrete" is binned but "discrete_labels" categorical, so a prefix must not count as
// a match.
constexpr std::array<W, 61> kStyleWords = {{
    {"basic", kHeatmapBasic},           {"simple", kHeatmapBasic},
    {"matrix", kHeatmapBasic},          {"default", kHeatmapBasic},
    {"values", kHeatmapAnnotated},      {"labeled", kHeatmapAnnotated},
    {"annotate", kHeatmapAnnotated},    {"annotated", kHeatmapAnnotated},
    {"cat", kHeatmapCategorical},       {"category", kHeatmapCategorical},
    {"categorical", kHeatmapCategorical}, {"discrete_labels", kHeatmapCategorical},
    {"uneven", kHeatmapUneven},         {"unequal", kHeatmapUneven},
    {"weighted", kHeatmapUneven},       {"irregular", kHeatmapUneven},
    {"log", kHeatmapLog},               {"log10", kHeatmapLog},
    {"log_scale", kHeatmapLog},         {"logarithmic", kHeatmapLog},
    {"bands", kHeatmapBinned},          {"binned", kHeatmapBinned},
    {"stepped", kHeatmapBinned},        {"discrete", kHeatmapBinned},
    {"corr", kHeatmapDiverging},        {"pearson", kHeatmapDiverging},
    {"diverging", kHeatmapDiverging},   {"correlation", kHeatmapDiverging},
    {"imshow", kHeatmapSmooth},         {"smooth", kHeatmapSmooth},
    {"density", kHeatmapSmooth},        {"viridis", kHeatmapSmooth},
    {"iso", kHeatmapContour},           {"level", kHeatmapContour},
    {"contour", kHeatmapContour},       {"isolines", kHeatmapContour},
    {"time", kHeatmapCalendar},         {"date", kHeatmapCalendar},
    {"temporal", kHeatmapCalendar},     {"calendar", kHeatmapCalendar},
    {"timeseries", kHeatmapCalendar},   {"cluster", kHeatmapCluster},
    {"reorder", kHeatmapCluster},       {"clustermap", kHeatmapCluster},
    {"dendrogram", kHeatmapCluster},    {"bubble", kHeatmapBubble},
    {"punchcard", kHeatmapBubble},      {"size_scaled", kHeatmapBubble},
    {"circle_heatmap", kHeatmapBubble}, {"marginal", kHeatmapMarginal},
    {"side_bars", kHeatmapMarginal},    {"histograms", kHeatmapMarginal},
    {"with_marginals", kHeatmapMarginal}, {"cm", kHeatmapConfusion},
    {"confusion", kHeatmapConfusion},   {"classifier", kHeatmapConfusion},
    {"confusion_matrix", kHeatmapConfusion}, {"pivot", kHeatmapPivot},
    {"totals", kHeatmapPivot},          {"summary", kHeatmapPivot},
    {"pivot_table", kHeatmapPivot},
}};

// Every word is 2 to 16 bytes long; other lengths are refused before the table.
constexpr size_t kShortestWord = 2;
// Set by "confusion_matrix"; a longer word added to the table would get basic until this is
// raised.
constexpr size_t kLongestWord = 16;

}  // namespace

uint8_t heatmap_parse_variant(std::string_view name) {
  if (name.size() < kShortestWord || name.size() > kLongestWord) return kHeatmapBasic;
  // The braces give the fallback the table's value type, uint8_t, instead of the enum's.
  return lookup_word(kStyleWords, name, uint8_t{kHeatmapBasic});
}

}  // namespace zq::plot
