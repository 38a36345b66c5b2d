// The ridgeline style words and the dispatcher to one renderer.
#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

namespace {

using S = RidgelineStyle;
constexpr std::array<WordEntry<S>, 37> kStyleWords = {{
    {"basic", S::Basic},        {"multi", S::Basic},         {"filled", S::Basic},
    {"single", S::Basic},       {"default", S::Basic},       {"fade", S::Gradient},
    {"shade", S::Gradient},     {"vgrad", S::Gradient},      {"gradient", S::Gradient},
    {"lines", S::Lines},        {"stroke", S::Lines},        {"outline", S::Lines},
    {"no_fill", S::Lines},      {"q", S::Quartiles},         {"qrt", S::Quartiles},
    {"iqr", S::Quartiles},      {"quartiles", S::Quartiles}, {"avg", S::Mean},
    {"mean", S::Mean},          {"average", S::Mean},        {"mean_dot", S::Mean},
    {"rug", S::Rug},            {"ticks", S::Rug},           {"carpet", S::Rug},
    {"rugplot", S::Rug},        {"heat", S::Heatmap},        {"heatmap", S::Heatmap},
    {"rainbow", S::Heatmap},    {"colored", S::Heatmap},     {"split", S::Spaced},
    {"spaced", S::Spaced},      {"separated", S::Spaced},    {"no_overlap", S::Spaced},
    {"neon", S::Deluxe},        {"deluxe", S::Deluxe},       {"aurora", S::Deluxe},
    {"premium", S::Deluxe},
}};

}  // namespace

RidgelineStyle parse_ridgeline_variant(std::string_view word) {
  return lookup_word(kStyleWords, word, S::Basic);
}

std::string dispatch_ridgeline_style(const RidgelineOptions& o) {
  switch (o.style) {
    case S::Gradient: return render_ridgeline_gradient(o);
    case S::Lines: return render_ridgeline_lines(o);
    case S::Spaced: return render_ridgeline_spaced(o);
    case S::Mean: return render_ridgeline_mean(o);
    case S::Rug: return render_ridgeline_rug(o);
    case S::Quartiles: return render_ridgeline_quartiles(o);
    case S::Heatmap: return render_ridgeline_heatmap(o);
    case S::Deluxe: return render_ridgeline_deluxe(o);
    case S::Basic: break;
  }
  return render_ridgeline_basic(o);
}

}  // namespace zq::plot
