/*
 * Turns the sunburst's style words, renderers and help texts into constant tables. One list of
 * rows feeds both the style table, which leads from a word to a variant and from a variant to its
 * render function, and the family's list of words. The family record parses through
 * sunburst_parse_variant, which reads that same style table, so the words on offer and the words
 * understood come from one place.
 */
#include "plot/statistical/sunburst/descriptor.hpp"

#include "plot/statistical/sunburst/common.hpp"
#include "plot/statistical/sunburst/options.hpp"

namespace zq::plot {

namespace {

// The three lists run in parallel: position 3 is "A1" under parent "A" with value 20. Inner values
// agree with their children, as A's 40 is 20 + 20 and B's 30 is 15 + 15.
constexpr std::string_view kSample =
    "labels=[\"Root\",\"A\",\"B\",\"A1\",\"A2\",\"B1\",\"B2\"], parents=[\"\",\"Root\",\"Root\",\"A\",\"A\",\"B\",\"B\"], values=[0,40,30,20,20,15,15]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr SunburstStyles::Row kStyles[] = {
    {"basic", SunburstVariant::Basic, sunburst_render_basic, {"default", "classic", "ring"}, kSample},
    {"donut", SunburstVariant::Donut, sunburst_render_donut, {"hole", "ring_hole", "donut_ring"}, kSample},
    {"flame", SunburstVariant::Flame, sunburst_render_flame, {"warm", "heat", "fire"}, kSample},
    {"rainbow", SunburstVariant::Rainbow, sunburst_render_rainbow, {"spectrum", "hue", "prism"}, kSample},
    {"outlined", SunburstVariant::Outlined, sunburst_render_outlined, {"outline", "stroke", "wireframe"}, kSample},
    {"gapped", SunburstVariant::Gapped, sunburst_render_gapped, {"spaced", "isolated", "petals"}, kSample},
    {"depth_fade", SunburstVariant::DepthFade, sunburst_render_depth_fade, {"fade", "fading", "depth"}, kSample},
    {"mono", SunburstVariant::Mono, sunburst_render_mono, {"monochrome", "single", "uniform"}, kSample},
};
// Derived from the rows, so a key or alias is edited in kStyles alone.
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kSunburstParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"parents", "list[str]", "Parent label of each item"},
    {"width", "int", "Canvas width (default: 700)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
constexpr BuilderHelp kSunburstHelp{
    .description = "Sunburst of a two-level hierarchy.",
    .params = kSunburstParams,
    .signature = "build_sunburst(title, labels, values, parents, *, ...) -> Chart",
    .example = "chart = zq.build_sunburst(\"Files\", labels=[\"src\",\"a.py\",\"b.py\"], values=[0.0,3.0,5.0], parents=[\"\",\"src\",\"src\"])",
};

constexpr const ChartBuilder* kBuilders[] = {&kBuildSunburst};

}  // namespace

// The extern declaration in options.hpp gives this constant external linkage; without it the name
// would be local here and variant.cpp could not link to it.
constexpr SunburstStyles kSunburstStyles{kStyles, SunburstVariant::Basic};

constexpr ChartBuilder kBuildSunburst{
    .name = "build_sunburst",
    .needs = "give `labels`, `parents` (\"\" for a root) and `values`",
    .size = {700, 700},
    .help = &kSunburstHelp,
};

// The cast in parse loses nothing, as SunburstVariant is stored in a uint8_t: "flame" gives 2.
constexpr FamilyDescriptor kSunburstFamily{
    .name = "sunburst",
    .styles = kStyleWords,
    .default_style = kSunburstStyles.key_of(SunburstVariant::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(sunburst_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
