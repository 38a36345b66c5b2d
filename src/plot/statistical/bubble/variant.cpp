#include <array>

#include "plot/statistical/bubble/options.hpp"
#include "plot/statistical/common/word_table.hpp"

namespace zq::plot {

namespace {

using V = BubbleVariant;
constexpr std::array<WordEntry<V>, 30> kWords{{
    {"basic", V::Basic},          {"simple", V::Basic},
    {"groups", V::Categorical},   {"grouped", V::Categorical}, {"category", V::Categorical},
    {"categorical", V::Categorical},
    {"scaled", V::Gradient},      {"gradient", V::Gradient},   {"colorscale", V::Gradient},
    {"continuous", V::Gradient},
    {"text", V::Labeled},         {"labels", V::Labeled},      {"labeled", V::Labeled},
    {"annotated", V::Labeled},
    {"ring", V::Outlined},        {"open", V::Outlined},       {"hollow", V::Outlined},
    {"outlined", V::Outlined},
    {"signed", V::Negative},      {"negative", V::Negative},   {"diverging", V::Negative},
    {"3d", V::Plasma},            {"orb", V::Plasma},          {"glow", V::Plasma},
    {"plasma", V::Plasma},        {"sphere", V::Plasma},
    {"soap", V::Deluxe},          {"deluxe", V::Deluxe},       {"premium", V::Deluxe},
    {"iridescent", V::Deluxe},
}};

}  // namespace

BubbleVariant bubble_parse_variant(std::string_view word) { return lookup_word(kWords, word, V::Basic); }

// The deluxe and prism themes choose their own lit style whatever the word.
std::string dispatch_bubble_style(const BubbleOptions& o) {
  if (o.theme_id == 1) return render_bubble_deluxe(o);
  if (o.theme_id == 2) return render_bubble_plasma(o);
  switch (o.variant) {
    case V::Categorical: return render_bubble_categorical(o);
    case V::Gradient: return render_bubble_gradient(o);
    case V::Labeled: return render_bubble_labeled(o);
    case V::Outlined: return render_bubble_outlined(o);
    case V::Negative: return render_bubble_negative(o);
    case V::Plasma: return render_bubble_plasma(o);
    case V::Deluxe: return render_bubble_deluxe(o);
    case V::Basic: break;
  }
  return o.categories.empty() ? render_bubble_basic(o) : render_bubble_categorical(o);
}

}  // namespace zq::plot
