#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/waterfall/options.hpp"

namespace zq::plot {

namespace {

using V = WaterfallVariant;
constexpr std::array<WordEntry<V>, 24> kWords{{
    {"bars", V::Basic},         {"basic", V::Basic},       {"classic", V::Basic},      {"default", V::Basic},
    {"step", V::Stepped},       {"stairs", V::Stepped},    {"stepped", V::Stepped},    {"staircase", V::Stepped},
    {"lolly", V::Lollipop},     {"stick", V::Lollipop},    {"lollipop", V::Lollipop},  {"popsicle", V::Lollipop},
    {"arrow", V::Arrowed},      {"tipped", V::Arrowed},    {"arrowed", V::Arrowed},    {"directional", V::Arrowed},
    {"pct", V::Delta},          {"delta", V::Delta},       {"percent", V::Delta},      {"annotated", V::Delta},
    {"h", V::Horizontal},       {"rows", V::Horizontal},   {"sideways", V::Horizontal}, {"horizontal", V::Horizontal},
}};

}  // namespace

WaterfallVariant waterfall_parse_variant(std::string_view word) { return lookup_word(kWords, word, V::Basic); }

std::string waterfall_render_variant(const WaterfallOptions& o) {
  switch (o.variant) {
    case V::Stepped: return render_waterfall_stepped(o);
    case V::Lollipop: return render_waterfall_lollipop(o);
    case V::Arrowed: return render_waterfall_arrowed(o);
    case V::Delta: return render_waterfall_delta(o);
    case V::Horizontal: return render_waterfall_horizontal(o);
    case V::Basic: break;
  }
  return render_waterfall_basic(o);
}

}  // namespace zq::plot
