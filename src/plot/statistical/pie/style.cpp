/*
 * Maps a style word to a PieStyle through one constant table in which several words lead to the
 * same style. The table is the whole vocabulary, so a new synonym needs only a new row.
 */
#include "plot/statistical/pie/options.hpp"

#include "plot/statistical/common/word_table.hpp"

namespace zq::plot {

namespace {

// Each word stands here once, and near twins can differ: "ring" gives Donut but "rings" gives
// Nested, and "donut" gives Donut while "donut_kpi" gives Kpi.
constexpr WordEntry<PieStyle> kStyleWords[] = {
    {"pie", PieStyle::Basic},           {"basic", PieStyle::Basic},
    {"default", PieStyle::Basic},       {"ring", PieStyle::Donut},
    {"hole", PieStyle::Donut},          {"donut", PieStyle::Donut},
    {"pull", PieStyle::Exploded},       {"pulled", PieStyle::Exploded},
    {"explode", PieStyle::Exploded},    {"exploded", PieStyle::Exploded},
    {"grid", PieStyle::Subplots},       {"facet", PieStyle::Subplots},
    {"multi", PieStyle::Subplots},      {"subplots", PieStyle::Subplots},
    {"scaled", PieStyle::Proportional}, {"scalegroup", PieStyle::Proportional},
    {"proportional", PieStyle::Proportional}, {"area_proportional", PieStyle::Proportional},
    {"semi", PieStyle::Half},           {"half", PieStyle::Half},
    {"halfpie", PieStyle::Half},        {"half_pie", PieStyle::Half},
    {"semicircle", PieStyle::Half},     {"kpi", PieStyle::Kpi},
    {"center", PieStyle::Kpi},          {"metric", PieStyle::Kpi},
    {"centered", PieStyle::Kpi},        {"indicator", PieStyle::Kpi},
    {"donut_kpi", PieStyle::Kpi},       {"rings", PieStyle::Nested},
    {"nested", PieStyle::Nested},       {"concentric", PieStyle::Nested},
    {"multi_ring", PieStyle::Nested},   {"double_ring", PieStyle::Nested},
    {"pattern", PieStyle::Pattern},     {"hatched", PieStyle::Pattern},
    {"textured", PieStyle::Pattern},    {"patterned", PieStyle::Pattern},
};

}  // namespace

// The result is a plain PieStyle with no error channel, so a caller can't tell from it whether
// "basic" was asked for or Basic came from elsewhere.
PieStyle pie_parse_variant(std::string_view word) { return lookup_word(kStyleWords, word, PieStyle::Basic); }

}  // namespace zq::plot
