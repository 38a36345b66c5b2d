#include "plot/statistical/scatter/variant.hpp"

#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/scatter/basic.hpp"
#include "plot/statistical/scatter/categorical.hpp"
#include "plot/statistical/scatter/glow.hpp"
#include "plot/statistical/scatter/gradient.hpp"
#include "plot/statistical/scatter/labeled.hpp"
#include "plot/statistical/scatter/nova.hpp"
#include "plot/statistical/scatter/regression.hpp"
#include "plot/statistical/scatter/stellar.hpp"
#include "plot/statistical/scatter/symbols.hpp"

namespace zq::plot {

namespace {

using S = ScatterStyle;

constexpr std::array<WordEntry<ScatterStyle>, 36> kStyleWords = {{
    {"basic", S::Basic},          {"simple", S::Basic},       {"default", S::Basic},
    {"groups", S::Categorical},   {"grouped", S::Categorical}, {"category", S::Categorical},
    {"categorical", S::Categorical},
    {"scaled", S::Gradient},      {"gradient", S::Gradient},  {"colorscale", S::Gradient},
    {"continuous", S::Gradient},
    {"shape", S::Symbols},        {"shapes", S::Symbols},     {"marker", S::Symbols},
    {"markers", S::Symbols},      {"symbols", S::Symbols},
    {"text", S::Labeled},         {"labels", S::Labeled},     {"labeled", S::Labeled},
    {"annotated", S::Labeled},
    {"fit", S::Regression},       {"ols", S::Regression},     {"regression", S::Regression},
    {"trendline", S::Regression},
    {"glow", S::Glow},            {"galaxy", S::Glow},        {"nebula", S::Glow},
    {"cosmic", S::Glow},
    {"nova", S::Nova},            {"burst", S::Nova},         {"spike", S::Nova},
    {"starburst", S::Nova},
    {"dark", S::Stellar},         {"deluxe", S::Stellar},     {"premium", S::Stellar},
    {"stellar", S::Stellar},
}};

}  // namespace

ScatterStyle scatter_parse_variant(std::string_view word) { return lookup_word(kStyleWords, word, S::Basic); }

std::string scatter_render_variant(const ScatterOptions& o) {
  switch (o.style) {
    case S::Basic: return o.groups.empty() ? scatter_render_basic(o) : scatter_render_categorical(o);
    case S::Categorical: return scatter_render_categorical(o);
    case S::Gradient: return scatter_render_gradient(o);
    case S::Symbols: return scatter_render_symbols(o);
    case S::Labeled: return scatter_render_labeled(o);
    case S::Regression: return scatter_render_regression(o);
    case S::Glow: return scatter_render_glow(o);
    case S::Nova: return scatter_render_nova(o);
    case S::Stellar: return scatter_render_stellar(o);
  }
  return {};
}

}  // namespace zq::plot
