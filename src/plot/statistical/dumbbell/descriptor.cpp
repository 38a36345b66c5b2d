/*
 * Builds the constant tables that describe the dumbbell family to the rest of the program. One
 * table of seven rows ties each style word to its enum value and renderer; the word list, the
 * default style and the lookup that variant.cpp uses for parsing and drawing all come from it. The
 * family descriptor then joins these with the builder and its help text.
 */
#include "plot/statistical/dumbbell/descriptor.hpp"

#include "plot/statistical/dumbbell/options.hpp"

namespace zq::plot {

namespace {

// Shared by all seven rows. Each pair rises (20 to 60, 35 to 52 and so on), so the delta style
// draws green bars alone from it.
constexpr std::string_view kSample =
    "labels=[\"A\",\"B\",\"C\",\"D\",\"E\"], start=[20,35,15,42,28], end=[60,52,38,68,55]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr DumbbellStyles::Row kStyles[] = {
    {"basic", DumbbellStyle::Basic, dumbbell_render_basic, {"default", "classic", "dot"}, kSample},
    {"arrow", DumbbellStyle::Arrow, dumbbell_render_arrow, {"directional", "delta_arrow", "flow"}, kSample},
    {"delta", DumbbellStyle::Delta, dumbbell_render_delta, {"change", "diff", "signed"}, kSample},
    {"barbell", DumbbellStyle::Barbell, dumbbell_render_barbell, {"thick", "weighted", "editorial"}, kSample},
    {"glow", DumbbellStyle::Glow, dumbbell_render_glow, {"halo", "neon", "soft"}, kSample},
    {"dotted", DumbbellStyle::Dotted, dumbbell_render_dotted, {"dashed", "minimal", "thin"}, kSample},
    {"ranked", DumbbellStyle::Ranked, dumbbell_render_ranked, {"ranking", "ordered", "numbered"}, kSample},
};
// Derived from kStyles at compile time, so a row added there reaches the descriptor without a
// second list to edit.
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kDumbbellParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "First values"},
    {"secondary_values", "list[float]", "Second values"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
constexpr BuilderHelp kDumbbellHelp{
    .description = "Dumbbell chart of two values per category.",
    .params = kDumbbellParams,
    .signature = "build_dumbbell(title, labels, values, secondary_values, *, ...) -> Chart",
    .example = "chart = zq.build_dumbbell(\"Before and after\", labels=[\"A\",\"B\"], values=[3.0,4.0], secondary_values=[5.0,4.5])",
};

// Taking the address needs just a declaration, so the builder itself can be defined further down.
constexpr const ChartBuilder* kBuilders[] = {&kBuildDumbbell};

}  // namespace

// The extern declaration in options.hpp gives this constant external linkage, which constexpr
// alone would not; variant.cpp links to it. Basic is the style for unknown words.
constexpr DumbbellStyles kDumbbellStyles{kStyles, DumbbellStyle::Basic};

constexpr ChartBuilder kBuildDumbbell{
    .name = "build_dumbbell",
    .needs = "give `labels` with `start` and `end`, or `labels` with `series` of two rows",
    .size = {1000, 500},
    .help = &kDumbbellHelp,
};

// The parse lambda captures nothing and hands the style on as its uint8_t value: "ranked" gives 6,
// an unknown word 0 for Basic. Reordering DumbbellStyle changes these numbers.
constexpr FamilyDescriptor kDumbbellFamily{
    .name = "dumbbell",
    .styles = kStyleWords,
    .default_style = kDumbbellStyles.key_of(DumbbellStyle::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(dumbbell_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
