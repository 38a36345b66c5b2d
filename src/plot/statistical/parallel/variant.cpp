#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/parallel/options.hpp"

namespace zq::plot {

namespace {

using V = ParallelVariant;
constexpr std::array<WordEntry<V>, 36> kVariantWords = {{
    {"basic", V::Basic},           {"lines", V::Basic},           {"default", V::Basic},
    {"classic", V::Basic},         {"smooth", V::Smooth},         {"curved", V::Smooth},
    {"bezier", V::Smooth},         {"spline", V::Smooth},         {"groups", V::Categorical},
    {"colored", V::Categorical},   {"category", V::Categorical},  {"categorical", V::Categorical},
    {"dim", V::Highlight},         {"focus", V::Highlight},       {"highlight", V::Highlight},
    {"spotlight", V::Highlight},   {"fade", V::Density},          {"alpha", V::Density},
    {"density", V::Density},       {"translucent", V::Density},   {"ramp", V::Gradient},
    {"value", V::Gradient},        {"shaded", V::Gradient},       {"gradient", V::Gradient},
    {"neon", V::Deluxe},           {"dark", V::Deluxe},           {"deluxe", V::Deluxe},
    {"premium", V::Deluxe},        {"arc", V::Arc},               {"bezier_color", V::Arc},
    {"smooth_color", V::Arc},      {"colored_bezier", V::Arc},    {"flow", V::Ribbon},
    {"band", V::Ribbon},           {"ribbon", V::Ribbon},         {"filled_bezier", V::Ribbon},
}};

}  // namespace

ParallelVariant parallel_parse_variant(std::string_view word) { return lookup_word(kVariantWords, word, V::Basic); }

html::PageText parallel_render_variant(const ParallelOptions& o) {
  if (o.theme_id == 1) return parallel_render_deluxe(o);
  switch (o.variant) {
    case V::Basic: return render_parallel_basic(o);
    case V::Smooth: return parallel_render_smooth(o);
    case V::Categorical: return parallel_render_categorical(o);
    case V::Highlight: return render_parallel_highlight(o);
    case V::Density: return render_parallel_density(o);
    case V::Gradient: return parallel_render_gradient(o);
    case V::Arc: return parallel_render_arc(o);
    case V::Ribbon: return render_parallel_ribbon(o);
    case V::Deluxe: break;
  }
  return parallel_render_deluxe(o);
}

}  // namespace zq::plot
