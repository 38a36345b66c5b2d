// The density style words and the dispatcher to one renderer.
#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/kde/renderers.hpp"

namespace zq::plot {

namespace {

using S = KdeStyle;
constexpr std::array<WordEntry<S>, 34> kStyleWords = {{
    {"basic", S::Basic},           {"multi", S::Basic},          {"filled", S::Basic},
    {"single", S::Basic},          {"default", S::Basic},        {"line", S::Outline},
    {"stroke", S::Outline},        {"outline", S::Outline},      {"compare", S::Outline},
    {"no_fill", S::Outline},       {"step", S::Stepped},         {"stair", S::Stepped},
    {"stairs", S::Stepped},        {"stepped", S::Stepped},      {"rug", S::Rug},
    {"ticks", S::Rug},             {"carpet", S::Rug},           {"rugplot", S::Rug},
    {"hist", S::Histogram},        {"kdehist", S::Histogram},    {"distplot", S::Histogram},
    {"histogram", S::Histogram},   {"with_hist", S::Histogram},  {"pdf", S::Normalized},
    {"norm", S::Normalized},       {"density", S::Normalized},   {"normalized", S::Normalized},
    {"cdf", S::Cumulative},        {"cum", S::Cumulative},       {"cumulative", S::Cumulative},
    {"fade", S::Gradient},         {"shade", S::Gradient},       {"ridge", S::Gradient},
    {"gradient", S::Gradient},
}};

}  // namespace

KdeStyle parse_kde_variant(std::string_view word) { return lookup_word(kStyleWords, word, S::Basic); }

std::string dispatch_kde_style(const KdeOptions& o) {
  switch (o.style) {
    case S::Basic: return render_kde_basic(o);
    case S::Outline: return render_kde_outline(o);
    case S::Stepped: return render_kde_stepped(o);
    case S::Rug: return render_kde_rug(o);
    case S::Histogram: return render_kde_histogram(o);
    case S::Normalized: return render_kde_normalized(o);
    case S::Cumulative: return render_kde_cumulative(o);
    case S::Gradient: return render_kde_gradient(o);
  }
  return render_kde_basic(o);
}

}  // namespace zq::plot
