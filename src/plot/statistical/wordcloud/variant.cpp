// The word cloud's style words and dispatcher, which read the family's style
// table (descriptor.cpp), and the words of the mask shapes.
#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/wordcloud/options.hpp"

namespace zq::plot {

namespace {

using S = MaskShape;
// Several words lead to one shape, so "valentine" and "cardioid" both give S::Heart. The array
// length is written out: a further row needs the 27 raised to 28, or the table will not compile.
constexpr std::array<WordEntry<S>, 27> kShapeWords = {{
    {"rect", S::Rect},       {"box", S::Rect},          {"default", S::Rect},    {"spiral", S::Rect},
    {"rectangle", S::Rect},  {"disk", S::Disk},         {"ball", S::Disk},       {"round", S::Disk},
    {"circle", S::Disk},     {"love", S::Heart},        {"heart", S::Heart},     {"cardioid", S::Heart},
    {"valentine", S::Heart}, {"bird", S::Bird},         {"tweet", S::Bird},      {"twitter", S::Bird},
    {"swallow", S::Bird},    {"specs", S::Glasses},     {"shades", S::Glasses},  {"glasses", S::Glasses},
    {"sunglasses", S::Glasses}, {"kite", S::Diamond},   {"diamond", S::Diamond}, {"rhombus", S::Diamond},
    {"star", S::Star},       {"polygon", S::Star},      {"celestial", S::Star},
}};

}  // namespace

WordcloudVariant wordcloud_parse_variant(std::string_view word) { return kWordcloudStyles.parse(word); }

// S::Rect is what the lookup gives for a word outside kShapeWords, so a misspelt shape yields a
// valid value and no error.
MaskShape wordcloud_parse_mask_shape(std::string_view word) { return lookup_word(kShapeWords, word, S::Rect); }

// The record is used twice: o.variant picks the table entry, and the whole record is then that
// entry's argument.
std::string wordcloud_render_variant(const WordcloudOptions& o) { return kWordcloudStyles.render(o.variant, o); }

}  // namespace zq::plot
