/*
 * Ties the violin renderers to the words, samples and help text by which the rest of the program
 * reaches them. One constant table pairs each style key with its enum value, renderer, aliases and
 * sample call, and both the style lookup and the word list are built from it. The family record
 * then gathers the word list, default key, parser, extra sample and builder. Everything here is
 * constexpr, so a style is added by extending the enum and the table, with no registration at run
 * time.
 */
#include "plot/statistical/violin/descriptor.hpp"

#include "plot/statistical/violin/renderers.hpp"
#include "plot/statistical/violin/variant.hpp"

namespace zq::plot {

namespace {

// `values` and `categories` run in parallel, 18 entries each with six per category, while `labels`
// names each category once. Keep the two long lists equal in length when editing.
constexpr std::string_view kSample =
    "labels=[\"A\",\"B\",\"C\"], values=[1.2,2.4,2.7,3.1,3.5,3.8,2.0,2.8,3.2,3.6,4.1,4.5,1.8,2.2,2.6,3.0,3.4,3.9], categories=[\"A\",\"A\",\"A\",\"A\",\"A\",\"A\",\"B\",\"B\",\"B\",\"B\",\"B\",\"B\",\"C\",\"C\",\"C\",\"C\",\"C\",\"C\"]";
// The same data with a third parallel list, `color_groups`, holding three L and three R entries
// within each category.
constexpr std::string_view kSampleSplit =
    "labels=[\"A\",\"B\",\"C\"], values=[1.2,2.4,2.7,3.1,3.5,3.8,2.0,2.8,3.2,3.6,4.1,4.5,1.8,2.2,2.6,3.0,3.4,3.9], categories=[\"A\",\"A\",\"A\",\"A\",\"A\",\"A\",\"B\",\"B\",\"B\",\"B\",\"B\",\"B\",\"C\",\"C\",\"C\",\"C\",\"C\",\"C\"], color_groups=[\"L\",\"L\",\"L\",\"R\",\"R\",\"R\",\"L\",\"L\",\"L\",\"R\",\"R\",\"R\",\"L\",\"L\",\"L\",\"R\",\"R\",\"R\"]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr ViolinStyles::Row kStyles[] = {
    {"basic", ViolinStyle::Kde, violin_render_kde, {"simple", "kde", "density"}, kSample},
    {"box", ViolinStyle::Box, violin_render_box, {"with_box", "default", "vertical"}, kSample},
    {"quartile", ViolinStyle::Quartile, violin_render_quartile, {"quartiles", "lines", "iqr"}, kSample},
    {"mean", ViolinStyle::Mean, violin_render_mean, {"meanline", "average", "with_mean"}, kSample},
    {"points", ViolinStyle::Points, violin_render_points, {"with_points", "raw", "all_points"}, kSample},
    {"strip", ViolinStyle::Strip, violin_render_strip, {"swarm", "jitter", "stripplot"}, kSample},
    {"horizontal", ViolinStyle::Horizontal, violin_render_horizontal, {"horiz", "h", "rotated"}, kSample},
    {"split", ViolinStyle::Split, violin_render_split, {"paired", "back_to_back", "mirror"}, kSampleSplit},
    {"half", ViolinStyle::Half, violin_render_half, {"asymmetric", "one_sided", "single"}, kSample},
    {"rainbow", ViolinStyle::Rainbow, violin_render_rainbow, {"gradient", "spectrum", "colorful"}, kSample},
    {"aurora", ViolinStyle::Aurora, violin_render_aurora, {"warm", "ember", "fire"}, kSample},
    {"deluxe", ViolinStyle::Deluxe, violin_render_deluxe, {"premium", "neon", "dark"}, kSample},
    {"crystal", ViolinStyle::Crystal, violin_render_crystal, {"glass", "prism", "transparent"}, kSample},
};
// Derived from the table, so a changed key or alias needs no second edit here.
constexpr auto kStyleWords = style_words(kStyles);
// The sample table also answers under the alias of an earlier release.
constexpr NamedSample kMoreSamples[] = {{"with_box", kSample}};

constexpr HelpParam kViolinParams[] = {
    {"title", "str", "Chart title"},
    {"series", "list[list[float]]", "One list of samples per violin"},
    {"labels", "list[str] | None", "Violin labels"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
constexpr BuilderHelp kViolinHelp{
    .description = "Violin plot of each series' density.",
    .params = kViolinParams,
    .signature = "build_violin(title, series, *, ...) -> Chart",
    .example = "import random\ngroups = [[random.gauss(m, 1) for _ in range(200)] for m in (0, 2)]\nchart = zq.build_violin(\"Spread\", series=groups)",
};

// Takes the address of an object defined further down. That is valid in a constant expression
// because the builder has static storage and only its address is used.
constexpr const ChartBuilder* kBuilders[] = {&kBuildViolin};

}  // namespace

// Box is also the default in ViolinOptions::style and in the family record's default_style; change
// all three together.
constexpr ViolinStyles kViolinStyles{kStyles, ViolinStyle::Box};

// The size repeats the width and height defaults of ViolinOptions, 900 by 500, so the two should
// move together.
constexpr ChartBuilder kBuildViolin{
    .name = "build_violin",
    .needs = "give the samples in `values` with their group in `labels` (or `categories`), or `series` with one row per violin",
    .size = {900, 500},
    .help = &kViolinHelp,
};

// The default key is looked up from the enum value rather than spelled out, so renaming the row's
// key carries through. The parser's cast to uint8_t loses nothing, as that is the enum's
// underlying type.
constexpr FamilyDescriptor kViolinFamily{
    .name = "violin",
    .styles = kStyleWords,
    .default_style = kViolinStyles.key_of(ViolinStyle::Box),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(violin_parse_variant(word)); },
    .more_samples = kMoreSamples,
    .builders = kBuilders,
};

}  // namespace zq::plot
