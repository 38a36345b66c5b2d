#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/wordcloud/options.hpp"

namespace zq::plot {

namespace {

using V = WordcloudVariant;
constexpr std::array<WordEntry<V>, 43> kVariantWords = {{
    {"basic", V::Basic},          {"default", V::Basic},          {"rect", V::Basic},
    {"shape", V::Basic},          {"shaped", V::Basic},           {"spiral", V::Basic},
    {"img", V::Image},            {"mask", V::Image},             {"image", V::Image},
    {"photo", V::Image},          {"picture", V::Image},          {"silhouette", V::Image},
    {"datamap", V::Datamap},      {"labelmap", V::Datamap},       {"label_map", V::Datamap},
    {"topic_map", V::Datamap},    {"datamapplot", V::Datamap},    {"scatter_labels", V::Datamap},
    {"graph", V::Graph},          {"network", V::Graph},          {"keywords", V::Graph},
    {"cooccurrence", V::Graph},   {"co_occurrence", V::Graph},    {"knowledge_graph", V::Graph},
    {"pack", V::Pack},            {"bubble", V::Pack},            {"packed", V::Pack},
    {"bubbles", V::Pack},         {"circles", V::Pack},           {"packing", V::Pack},
    {"force", V::Context},        {"context", V::Context},        {"semantic", V::Context},
    {"infranodus", V::Context},   {"textnetwork", V::Context},    {"text_network", V::Context},
    {"force_directed", V::Context}, {"brain", V::Neuron},         {"nodes", V::Neuron},
    {"neuron", V::Neuron},        {"neural", V::Neuron},          {"synapse", V::Neuron},
    {"network_glow", V::Neuron},
}};

using S = MaskShape;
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

WordcloudVariant wordcloud_parse_variant(std::string_view word) { return lookup_word(kVariantWords, word, V::Basic); }

MaskShape wordcloud_parse_mask_shape(std::string_view word) { return lookup_word(kShapeWords, word, S::Rect); }

std::string wordcloud_render_variant(const WordcloudOptions& o) {
  switch (o.variant) {
    case V::Basic: break;
    case V::Image: return wordcloud_render_image_mask(o);
    case V::Datamap: return wordcloud_render_datamap(o);
    case V::Graph: return wordcloud_render_graph(o);
    case V::Pack: return wordcloud_render_pack(o);
    case V::Context: return wordcloud_render_context(o);
    case V::Neuron: return wordcloud_render_neuron(o);
  }
  return wordcloud_render_basic(o);
}

}  // namespace zq::plot
