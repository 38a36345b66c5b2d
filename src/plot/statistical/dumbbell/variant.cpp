#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/dumbbell/options.hpp"

namespace zq::plot {

namespace {

using S = DumbbellStyle;
constexpr std::array<WordEntry<S>, 28> kWords{{
    {"basic", S::Basic},     {"default", S::Basic},  {"classic", S::Basic},      {"dot", S::Basic},
    {"arrow", S::Arrow},     {"flow", S::Arrow},     {"directional", S::Arrow},  {"delta_arrow", S::Arrow},
    {"delta", S::Delta},     {"diff", S::Delta},     {"change", S::Delta},       {"signed", S::Delta},
    {"barbell", S::Barbell}, {"thick", S::Barbell},  {"weighted", S::Barbell},   {"editorial", S::Barbell},
    {"glow", S::Glow},       {"halo", S::Glow},      {"neon", S::Glow},          {"soft", S::Glow},
    {"dotted", S::Dotted},   {"dashed", S::Dotted},  {"thin", S::Dotted},        {"minimal", S::Dotted},
    {"ranked", S::Ranked},   {"ranking", S::Ranked}, {"ordered", S::Ranked},     {"numbered", S::Ranked},
}};

}  // namespace

DumbbellStyle dumbbell_parse_variant(std::string_view word) { return lookup_word(kWords, word, S::Basic); }

std::string dumbbell_render_variant(const DumbbellOptions& o) {
  switch (o.style) {
    case S::Arrow: return dumbbell_render_arrow(o);
    case S::Delta: return dumbbell_render_delta(o);
    case S::Barbell: return dumbbell_render_barbell(o);
    case S::Glow: return dumbbell_render_glow(o);
    case S::Dotted: return dumbbell_render_dotted(o);
    case S::Ranked: return dumbbell_render_ranked(o);
    case S::Basic: break;
  }
  return dumbbell_render_basic(o);
}

}  // namespace zq::plot
