#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/lollipop/options.hpp"

namespace zq::plot {

namespace {

using V = LollipopVariant;
constexpr std::array<WordEntry<V>, 24> kWords{{
    {"basic", V::Basic},       {"default", V::Basic},      {"classic", V::Basic},    {"vertical", V::Basic},
    {"h", V::Cleveland},       {"row", V::Cleveland},      {"cleveland", V::Cleveland},
    {"horizontal", V::Cleveland},
    {"div", V::Diverging},     {"delta", V::Diverging},    {"signed", V::Diverging}, {"diverging", V::Diverging},
    {"polar", V::Circular},    {"round", V::Circular},     {"radial", V::Circular},  {"circular", V::Circular},
    {"dim", V::Highlight},     {"focus", V::Highlight},    {"highlight", V::Highlight},
    {"spotlight", V::Highlight},
    {"panel", V::Office},      {"office", V::Office},      {"season", V::Office},    {"grouped", V::Office},
}};

}  // namespace

LollipopVariant lollipop_parse_variant(std::string_view word) { return lookup_word(kWords, word, V::Basic); }

std::string lollipop_render_variant(const LollipopOptions& o) {
  switch (o.variant) {
    case V::Cleveland: return lollipop_render_cleveland(o);
    case V::Diverging: return lollipop_render_diverging(o);
    case V::Circular: return lollipop_render_circular(o);
    case V::Highlight: return lollipop_render_highlight(o);
    case V::Office: return lollipop_render_office(o);
    case V::Basic: break;
  }
  return lollipop_render_basic(o);
}

}  // namespace zq::plot
