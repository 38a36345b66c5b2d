/*
 * Registers the word cloud with the plotting catalogue through constant tables. Each style row
 * ties a public key to its variant, renderer, aliases and sample call; the style table and the
 * list of style words are both derived from those rows. The family descriptor joins the words, the
 * default key, the parser and the builder list, and the builder in turn points to its help record.
 * Keys and enumerators can differ, as with "network" and Graph, so a key must not be taken for a
 * variant's name.
 */
#include "plot/statistical/wordcloud/descriptor.hpp"

#include "plot/statistical/wordcloud/options.hpp"

namespace zq::plot {

namespace {

// The two lists run in parallel, fifteen entries each, so a word added here needs its frequency
// too.
constexpr std::string_view kSample =
    "words=[\"python\",\"rust\",\"java\",\"golang\",\"kotlin\",\"swift\",\"scala\",\"haskell\",\"elixir\",\"ruby\",\"perl\",\"lua\",\"julia\",\"dart\",\"zig\"], frequencies=[42,38,30,28,25,22,18,15,12,10,9,8,7,6,5]";
// Twelve points in three groups of four: both coordinate lists and the indices must stay equally
// long, and indices 0 to 2 match the three labels.
constexpr std::string_view kSampleLabelmap =
    "points_x=[1.0,1.6,0.7,1.3,6.0,6.6,5.5,6.2,3.4,4.0,2.9,3.6], points_y=[1.2,1.8,0.8,1.5,1.4,0.9,1.9,1.1,5.0,5.6,4.6,5.3], category_indices=[0,0,0,0,1,1,1,1,2,2,2,2], cluster_labels=[\"systems\",\"web\",\"data\"]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr WordcloudStyles::Row kStyles[] = {
    {"basic", WordcloudVariant::Basic, wordcloud_render_basic, {"default", "spiral", "rect", "shape", "shaped"}, kSample},
    {"image", WordcloudVariant::Image, wordcloud_render_image_mask, {"img", "mask", "picture", "photo", "silhouette"}, kSample},
    {"labelmap", WordcloudVariant::Datamap, wordcloud_render_datamap, {"label_map", "datamap", "datamapplot", "topic_map", "scatter_labels"}, kSampleLabelmap},
    {"network", WordcloudVariant::Graph, wordcloud_render_graph, {"graph", "keywords", "co_occurrence", "cooccurrence", "knowledge_graph"}, kSample},
    {"bubble", WordcloudVariant::Pack, wordcloud_render_pack, {"bubbles", "packed", "circles", "packing", "pack"}, kSample},
    {"context", WordcloudVariant::Context, wordcloud_render_context, {"semantic", "infranodus", "text_network", "textnetwork", "force", "force_directed"}, kSample},
    {"neuron", WordcloudVariant::Neuron, wordcloud_render_neuron, {"neural", "brain", "synapse", "network_glow", "nodes"}, kSample},
};
// Derived from the rows at compile time, so a new style or alias is added in kStyles alone.
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kWordcloudParams[] = {
    {"title", "str", "Chart title"},
    {"words", "list[str]", "Words to place"},
    {"weights", "list[float]", "Weight of each word"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
constexpr BuilderHelp kWordcloudHelp{
    .description = "Word cloud sized by weight.",
    .params = kWordcloudParams,
    .signature = "build_wordcloud(title, words, weights, *, ...) -> Chart",
    .example = "chart = zq.build_wordcloud(\"Topics\", words=[\"charts\",\"speed\",\"native\"], weights=[10.0,6.0,3.0])",
};

// Only the address is taken here, which is a constant even though the builder is defined further
// down.
constexpr const ChartBuilder* kBuilders[] = {&kBuildWordcloud};

}  // namespace

constexpr WordcloudStyles kWordcloudStyles{kStyles, WordcloudVariant::Basic};

constexpr ChartBuilder kBuildWordcloud{
    .name = "build_wordcloud",
    .needs = "give `words` and `frequencies`, or `labels` and `values`",
    .size = {900, 500},
    .help = &kWordcloudHelp,
};

// The default key is looked up from the Basic row, so renaming that key needs no change here. The
// parser hands the variant on as a uint8_t, so enumerator values must stay within 0 to 255.
constexpr FamilyDescriptor kWordcloudFamily{
    .name = "wordcloud",
    .styles = kStyleWords,
    .default_style = kWordcloudStyles.key_of(WordcloudVariant::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(wordcloud_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
