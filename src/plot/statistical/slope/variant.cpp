#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/slope/options.hpp"

namespace zq::plot {

namespace {

using S = SlopeStyle;
constexpr std::array<WordEntry<S>, 32> kWords{{
    {"basic", S::Basic},          {"default", S::Basic},         {"classic", S::Basic},
    {"direction", S::Basic},      {"mono", S::Monochrome},       {"uniform", S::Monochrome},
    {"monochrome", S::Monochrome}, {"single_color", S::Monochrome}, {"top", S::Highlighted},
    {"movers", S::Highlighted},   {"highlight", S::Highlighted}, {"highlighted", S::Highlighted},
    {"rank", S::Bumps},           {"bumps", S::Bumps},           {"ranking", S::Bumps},
    {"bumpchart", S::Bumps},      {"curve", S::Curved},          {"curved", S::Curved},
    {"bezier", S::Curved},        {"smooth", S::Curved},         {"thick", S::Thick},
    {"weight", S::Thick},         {"weighted", S::Thick},        {"magnitude", S::Thick},
    {"delta", S::Diverging},      {"change", S::Diverging},      {"centered", S::Diverging},
    {"diverging", S::Diverging},  {"step", S::Stepped},          {"elbow", S::Stepped},
    {"stepped", S::Stepped},      {"rectilinear", S::Stepped},
}};

}  // namespace

SlopeStyle slope_parse_variant(std::string_view word) { return lookup_word(kWords, word, S::Basic); }

std::string slope_render_variant(const SlopeOptions& o) {
  switch (o.style) {
    case S::Monochrome: return slope_render_monochrome(o);
    case S::Highlighted: return slope_render_highlighted(o);
    case S::Bumps: return slope_render_bumps(o);
    case S::Curved: return slope_render_curved(o);
    case S::Thick: return slope_render_thick(o);
    case S::Diverging: return slope_render_diverging(o);
    case S::Stepped: return slope_render_stepped(o);
    case S::Basic: break;
  }
  return slope_render_basic(o);
}

}  // namespace zq::plot
