/*
 * Describes the treemap family as compile-time data. One table of style rows ties each key to its
 * variant, renderer, aliases and sample call, and both the exported style table and the family's
 * word list are built from it. The family record gathers those words, the default key, a word
 * parser and the builder list, while the builder record carries its help text and drawing size.
 */
#include "plot/statistical/treemap/descriptor.hpp"

#include "plot/statistical/treemap/options.hpp"

namespace zq::plot {

namespace {

constexpr std::string_view kSample =
    "labels=[\"A\",\"B\",\"C\",\"D\",\"E\",\"F\",\"G\"], values=[40,25,20,10,5,8,12]";
// The layout nests one level only. Here Root has an empty parent and gets no tile, leaving the
// groups Root (A and B, 70), A (A1 and A2, 40) and B (B1, 30), which share a total of 140.
constexpr std::string_view kSampleNested =
    "labels=[\"Root\",\"A\",\"B\",\"A1\",\"A2\",\"B1\"], parents=[\"\",\"Root\",\"Root\",\"A\",\"A\",\"B\"], values=[0,40,30,20,20,30]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr TreemapStyles::Row kStyles[] = {
    {"basic", TreemapVariant::Basic, render_treemap_basic, {"default", "classic", "rounded"}, kSample},
    {"flat", TreemapVariant::Flat, render_treemap_flat, {"mosaic", "edge", "tiled"}, kSample},
    {"gradient", TreemapVariant::Gradient, render_treemap_gradient, {"shaded", "vgrad", "fade"}, kSample},
    {"outlined", TreemapVariant::Outlined, render_treemap_outlined, {"outline", "stroke", "wireframe"}, kSample},
    {"gapped", TreemapVariant::Gapped, render_treemap_gapped, {"spaced", "isolated", "padded"}, kSample},
    {"nested", TreemapVariant::Nested, render_treemap_nested, {"grouped", "framed", "parent"}, kSampleNested},
    {"heat", TreemapVariant::Heat, render_treemap_heat, {"ramp", "magnitude", "intensity"}, kSample},
    {"mono", TreemapVariant::Mono, render_treemap_mono, {"monochrome", "single", "uniform"}, kSample},
};
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kTreemapParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
constexpr BuilderHelp kTreemapHelp{
    .description = "Treemap of areas proportional to values.",
    .params = kTreemapParams,
    .signature = "build_treemap(title, labels, values, *, ...) -> Chart",
    .example = "chart = zq.build_treemap(\"Disk use\", labels=[\"video\",\"music\",\"docs\"], values=[120.0,40.0,8.0])",
};

// kBuildTreemap is defined further down; its extern declaration in the header already lets its
// address be a constant here.
constexpr const ChartBuilder* kBuilders[] = {&kBuildTreemap};

}  // namespace

// The extern declaration in options.hpp gives this constant external linkage, which constexpr
// alone would not.
constexpr TreemapStyles kTreemapStyles{kStyles, TreemapVariant::Basic};

constexpr ChartBuilder kBuildTreemap{
    .name = "build_treemap",
    .needs = "give `labels` and `values` (and `parents` for nesting)",
    .size = {1100, 520},
    .help = &kTreemapHelp,
};

// The parser returns the variant as its uint8_t value, so the enum's order is part of what callers
// receive.
constexpr FamilyDescriptor kTreemapFamily{
    .name = "treemap",
    .styles = kStyleWords,
    .default_style = kTreemapStyles.key_of(TreemapVariant::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(treemap_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
