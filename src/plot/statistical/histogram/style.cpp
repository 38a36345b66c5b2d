/*
 * Maps a style keyword to a HistogramStyle through one constant table in which several words share
 * a style. The parser holds no state of its own: it passes the table, the keyword and Basic, as
 * the fallback style, to the shared word lookup.
 */
#include "plot/statistical/histogram/options.hpp"

#include "plot/statistical/common/word_table.hpp"

namespace zq::plot {

namespace {

// No word occurs twice, so the order of the rows does not affect the result. Keep it that way when
// adding a word: "step" and "outline", for example, both mean Step, but each may stand for one
// style only.
constexpr WordEntry<HistogramStyle> kStyleWords[] = {
    {"basic", HistogramStyle::Basic},           {"default", HistogramStyle::Basic},
    {"simple", HistogramStyle::Basic},          {"vertical", HistogramStyle::Basic},
    {"h", HistogramStyle::Horizontal},          {"hbar", HistogramStyle::Horizontal},
    {"barh", HistogramStyle::Horizontal},       {"horizontal", HistogramStyle::Horizontal},
    {"pdf", HistogramStyle::Normalized},        {"norm", HistogramStyle::Normalized},
    {"density", HistogramStyle::Normalized},    {"probability", HistogramStyle::Normalized},
    {"normalized", HistogramStyle::Normalized}, {"cdf", HistogramStyle::Cumulative},
    {"cum", HistogramStyle::Cumulative},        {"cumulative", HistogramStyle::Cumulative},
    {"stack", HistogramStyle::Stacked},         {"stacked", HistogramStyle::Stacked},
    {"stack_by", HistogramStyle::Stacked},      {"ab", HistogramStyle::Overlay},
    {"overlay", HistogramStyle::Overlay},       {"compare", HistogramStyle::Overlay},
    {"overlapping", HistogramStyle::Overlay},   {"step", HistogramStyle::Step},
    {"stair", HistogramStyle::Step},            {"outline", HistogramStyle::Step},
    {"neon", HistogramStyle::Deluxe},           {"dark", HistogramStyle::Deluxe},
    {"deluxe", HistogramStyle::Deluxe},         {"premium", HistogramStyle::Deluxe},
};

}  // namespace

HistogramStyle histogram_parse_variant(std::string_view keyword) { return lookup_word(kStyleWords, keyword, HistogramStyle::Basic); }

}  // namespace zq::plot
