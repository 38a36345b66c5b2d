#include "plot/statistical/boxplot/variant.hpp"

#include <array>

#include "plot/statistical/boxplot/box.hpp"
#include "plot/statistical/boxplot/renderers.hpp"
#include "plot/statistical/common/word_table.hpp"

namespace zq::plot {

namespace {

constexpr std::array<WordEntry<BoxStyle>, 38> kStyleWords = {{
    {"basic", BoxStyle::Basic},           {"simple", BoxStyle::Basic},
    {"vertical", BoxStyle::Basic},        {"h", BoxStyle::Horizontal},
    {"hbox", BoxStyle::Horizontal},       {"horiz", BoxStyle::Horizontal},
    {"horizontal", BoxStyle::Horizontal}, {"ci", BoxStyle::Notched},
    {"notch", BoxStyle::Notched},         {"notched", BoxStyle::Notched},
    {"confidence", BoxStyle::Notched},    {"group", BoxStyle::Grouped},
    {"multi", BoxStyle::Grouped},         {"grouped", BoxStyle::Grouped},
    {"side_by_side", BoxStyle::Grouped},  {"raw", BoxStyle::Points},
    {"points", BoxStyle::Points},         {"scatter", BoxStyle::Points},
    {"all_points", BoxStyle::Points},     {"fliers", BoxStyle::Outliers},
    {"outlier", BoxStyle::Outliers},      {"outliers", BoxStyle::Outliers},
    {"anomalies", BoxStyle::Outliers},    {"strip", BoxStyle::Strip},
    {"swarm", BoxStyle::Strip},           {"jitter", BoxStyle::Strip},
    {"stripplot", BoxStyle::Strip},       {"violin", BoxStyle::Violin},
    {"density", BoxStyle::Violin},        {"kde_overlay", BoxStyle::Violin},
    {"lv", BoxStyle::LetterValue},        {"boxen", BoxStyle::LetterValue},
    {"tukey", BoxStyle::LetterValue},     {"letter_value", BoxStyle::LetterValue},
    {"rainbow", BoxStyle::Rainbow},       {"gradient", BoxStyle::Rainbow},
    {"spectrum", BoxStyle::Rainbow},      {"colorful", BoxStyle::Rainbow},
}};

}  // namespace

BoxStyle box_parse_variant(std::string_view word) { return lookup_word(kStyleWords, word, BoxStyle::Basic); }

BoxRenderPlan box_render_plan(const BoxplotOptions& o) {
  switch (o.style) {
    case BoxStyle::Basic: return {BoxRenderer::Box, o.notch, o.show_points, false};
    case BoxStyle::Horizontal: return {BoxRenderer::Horizontal};
    case BoxStyle::Notched: return {BoxRenderer::Box, true, o.show_points, false};
    case BoxStyle::Grouped: return {BoxRenderer::Grouped};
    case BoxStyle::Points: return {BoxRenderer::Box, o.notch, true, false};
    case BoxStyle::Outliers: return {BoxRenderer::Box, o.notch, false, true};
    case BoxStyle::Strip: return {BoxRenderer::Strip};
    case BoxStyle::Violin: return {BoxRenderer::Violin};
    case BoxStyle::LetterValue: return {BoxRenderer::LetterValue};
    case BoxStyle::Rainbow: return {BoxRenderer::Rainbow};
  }
  return {};
}

std::string boxplot_render_variant(const BoxplotOptions& o) {
  const BoxRenderPlan plan = box_render_plan(o);
  switch (plan.renderer) {
    case BoxRenderer::Box: return boxplot_render_box(o, plan.notch, plan.all_points, plan.outliers_only);
    case BoxRenderer::Horizontal: return boxplot_render_horizontal(o);
    case BoxRenderer::Grouped: return boxplot_render_grouped(o);
    case BoxRenderer::Strip: return boxplot_render_strip(o);
    case BoxRenderer::Violin: return boxplot_render_violin(o);
    case BoxRenderer::LetterValue: return boxplot_render_boxen(o);
    case BoxRenderer::Rainbow: return boxplot_render_rainbow(o);
  }
  return {};
}

}  // namespace zq::plot
