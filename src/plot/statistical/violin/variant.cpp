#include "plot/statistical/violin/variant.hpp"

#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/violin/renderers.hpp"

namespace zq::plot {

namespace {

using S = ViolinStyle;
constexpr std::array<WordEntry<S>, 52> kStyleWords = {{
    {"kde", S::Kde},           {"basic", S::Kde},          {"simple", S::Kde},          {"density", S::Kde},
    {"box", S::Box},           {"with_box", S::Box},       {"vertical", S::Box},        {"default", S::Box},
    {"iqr", S::Quartile},      {"lines", S::Quartile},     {"quartile", S::Quartile},   {"quartiles", S::Quartile},
    {"mean", S::Mean},         {"average", S::Mean},       {"meanline", S::Mean},       {"with_mean", S::Mean},
    {"raw", S::Points},        {"points", S::Points},      {"with_points", S::Points},  {"all_points", S::Points},
    {"strip", S::Strip},       {"swarm", S::Strip},        {"jitter", S::Strip},        {"stripplot", S::Strip},
    {"h", S::Horizontal},      {"horiz", S::Horizontal},   {"rotated", S::Horizontal},  {"horizontal", S::Horizontal},
    {"split", S::Split},       {"paired", S::Split},       {"mirror", S::Split},        {"back_to_back", S::Split},
    {"half", S::Half},         {"single", S::Half},        {"one_sided", S::Half},      {"asymmetric", S::Half},
    {"rainbow", S::Rainbow},   {"gradient", S::Rainbow},   {"spectrum", S::Rainbow},    {"colorful", S::Rainbow},
    {"warm", S::Aurora},       {"fire", S::Aurora},        {"ember", S::Aurora},        {"aurora", S::Aurora},
    {"neon", S::Deluxe},       {"dark", S::Deluxe},        {"deluxe", S::Deluxe},       {"premium", S::Deluxe},
    {"glass", S::Crystal},     {"prism", S::Crystal},      {"crystal", S::Crystal},     {"transparent", S::Crystal},
}};

}  // namespace

ViolinStyle violin_parse_variant(std::string_view word) { return lookup_word(kStyleWords, word, S::Box); }

std::string violin_render_variant(const ViolinOptions& o) {
  switch (o.style) {
    case S::Kde: return violin_render_kde(o);
    case S::Box: return violin_render_box(o);
    case S::Quartile: return violin_render_quartile(o);
    case S::Mean: return violin_render_mean(o);
    case S::Points: return violin_render_points(o);
    case S::Strip: return violin_render_strip(o);
    case S::Horizontal: return violin_render_horizontal(o);
    case S::Split: return violin_render_split(o);
    case S::Half: return violin_render_half(o);
    case S::Rainbow: return violin_render_rainbow(o);
    case S::Aurora: return violin_render_aurora(o);
    case S::Deluxe: return violin_render_deluxe(o);
    case S::Crystal: return violin_render_crystal(o);
  }
  return violin_render_kde(o);
}

}  // namespace zq::plot
