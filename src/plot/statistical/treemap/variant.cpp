#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/treemap/options.hpp"

namespace zq::plot {

namespace {

using V = TreemapVariant;
constexpr std::array<WordEntry<V>, 32> kVariantWords = {{
    {"basic", V::Basic},       {"default", V::Basic},    {"classic", V::Basic},     {"rounded", V::Basic},
    {"flat", V::Flat},         {"edge", V::Flat},        {"tiled", V::Flat},        {"mosaic", V::Flat},
    {"fade", V::Gradient},     {"vgrad", V::Gradient},   {"shaded", V::Gradient},   {"gradient", V::Gradient},
    {"stroke", V::Outlined},   {"outline", V::Outlined}, {"outlined", V::Outlined}, {"wireframe", V::Outlined},
    {"gapped", V::Gapped},     {"spaced", V::Gapped},    {"padded", V::Gapped},     {"isolated", V::Gapped},
    {"nested", V::Nested},     {"framed", V::Nested},    {"parent", V::Nested},     {"grouped", V::Nested},
    {"heat", V::Heat},         {"ramp", V::Heat},        {"magnitude", V::Heat},    {"intensity", V::Heat},
    {"mono", V::Mono},         {"single", V::Mono},      {"uniform", V::Mono},      {"monochrome", V::Mono},
}};

}  // namespace

TreemapVariant treemap_parse_variant(std::string_view word) { return lookup_word(kVariantWords, word, V::Basic); }

std::string treemap_render_variant(const TreemapOptions& o) {
  switch (o.variant) {
    case V::Basic: break;
    case V::Flat: return render_treemap_flat(o);
    case V::Gradient: return render_treemap_gradient(o);
    case V::Outlined: return render_treemap_outlined(o);
    case V::Gapped: return render_treemap_gapped(o);
    case V::Nested: return render_treemap_nested(o);
    case V::Heat: return render_treemap_heat(o);
    case V::Mono: return render_treemap_mono(o);
  }
  return render_treemap_basic(o);
}

}  // namespace zq::plot
