/*
 * Turns a style word into a radar variant, and a variant into the text its renderer returns. A
 * constant table maps several synonyms onto each variant. The parser searches that table, and the
 * variant set in the options then picks the renderer through a switch.
 */
#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/radar/options.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

namespace {

using V = RadarVariant;
// The length is written by hand: more than 33 rows fail to compile, while fewer leave
// value-initialised entries at the end, so change the count together with the rows.
constexpr std::array<WordEntry<V>, 33> kVariantWords = {{
    {"basic", V::Basic},         {"default", V::Basic},       {"classic", V::Basic},
    {"lines", V::Lines},         {"stroke", V::Lines},        {"outline", V::Lines},
    {"no_fill", V::Lines},       {"fill", V::Filled},         {"area", V::Filled},
    {"solid", V::Filled},        {"filled", V::Filled},       {"dots", V::Markers},
    {"points", V::Markers},      {"marker", V::Markers},      {"markers", V::Markers},
    {"dash", V::Dashed},         {"dashed", V::Dashed},       {"dotted", V::Dashed},
    {"stack", V::Stacked},       {"stacked", V::Stacked},     {"cumulative", V::Stacked},
    {"bar", V::PolarBar},        {"polar", V::PolarBar},      {"polar_bar", V::PolarBar},
    {"radial_bar", V::PolarBar}, {"fade", V::Gradient},       {"shade", V::Gradient},
    {"gradient", V::Gradient},   {"radial_gradient", V::Gradient}, {"neon", V::Deluxe},
    {"glow", V::Deluxe},         {"deluxe", V::Deluxe},       {"premium", V::Deluxe},
}};

}  // namespace

RadarVariant parse_radar_variant(std::string_view word) { return lookup_word(kVariantWords, word, V::Basic); }

std::string dispatch_radar_style(const RadarOptions& o) {
  switch (o.variant) {
    case V::Basic: return render_radar_basic(o);
    case V::Lines: return render_radar_lines(o);
    case V::Filled: return render_radar_filled(o);
    case V::Markers: return render_radar_markers(o);
    case V::Dashed: return render_radar_dashed(o);
    case V::Stacked: return render_radar_stacked(o);
    case V::PolarBar: return render_radar_polar_bar(o);
    case V::Gradient: return render_radar_gradient(o);
    case V::Deluxe: return render_radar_deluxe(o);
  }
  // Reached when the variant matches no case above, such as an integer cast to the enum; without
  // it control would run off the end of a function that must return a string.
  return render_radar_basic(o);
}

}  // namespace zq::plot
