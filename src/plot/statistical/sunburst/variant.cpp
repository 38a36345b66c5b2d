#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/sunburst/common.hpp"

namespace zq::plot {

namespace {

using V = SunburstVariant;
constexpr std::array<WordEntry<V>, 32> kVariantWords = {{
    {"basic", V::Basic},         {"default", V::Basic},       {"classic", V::Basic},       {"ring", V::Basic},
    {"hole", V::Donut},          {"donut", V::Donut},         {"ring_hole", V::Donut},     {"donut_ring", V::Donut},
    {"warm", V::Flame},          {"heat", V::Flame},          {"fire", V::Flame},          {"flame", V::Flame},
    {"hue", V::Rainbow},         {"prism", V::Rainbow},       {"rainbow", V::Rainbow},     {"spectrum", V::Rainbow},
    {"stroke", V::Outlined},     {"outline", V::Outlined},    {"outlined", V::Outlined},   {"wireframe", V::Outlined},
    {"gapped", V::Gapped},       {"spaced", V::Gapped},       {"petals", V::Gapped},       {"isolated", V::Gapped},
    {"fade", V::DepthFade},      {"depth", V::DepthFade},     {"fading", V::DepthFade},    {"depth_fade", V::DepthFade},
    {"mono", V::Mono},           {"single", V::Mono},         {"uniform", V::Mono},        {"monochrome", V::Mono},
}};

}  // namespace

SunburstVariant sunburst_parse_variant(std::string_view word) { return lookup_word(kVariantWords, word, V::Basic); }

std::string sunburst_render_variant(const SunburstOptions& o) {
  switch (o.variant) {
    case V::Basic: break;
    case V::Donut: return sunburst_render_donut(o);
    case V::Flame: return sunburst_render_flame(o);
    case V::Rainbow: return sunburst_render_rainbow(o);
    case V::Outlined: return sunburst_render_outlined(o);
    case V::Gapped: return sunburst_render_gapped(o);
    case V::DepthFade: return sunburst_render_depth_fade(o);
    case V::Mono: return sunburst_render_mono(o);
  }
  return sunburst_render_basic(o);
}

}  // namespace zq::plot
