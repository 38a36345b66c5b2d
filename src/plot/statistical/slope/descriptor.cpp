/*
 * Holds the slope family's constant tables. kStyles is the source for both the word list and
 * kSlopeStyles, the table that turns a word into a style and a style into its renderer.
 * kSlopeFamily then ties the words, default key, parser and builder together, and the builder
 * points to its help record.
 */
#include "plot/statistical/slope/descriptor.hpp"

#include "plot/statistical/slope/options.hpp"

namespace zq::plot {

namespace {

// Five labels with five values a side, mixing rises (A, 20 to 35) and falls (B, 35 to 28).
constexpr std::string_view kSample =
    "labels=[\"A\",\"B\",\"C\",\"D\",\"E\"], left=[20,35,15,42,28], right=[35,28,40,55,22]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr SlopeStyles::Row kStyles[] = {
    {"basic", SlopeStyle::Basic, slope_render_basic, {"default", "direction", "classic"}, kSample},
    {"monochrome", SlopeStyle::Monochrome, slope_render_monochrome, {"mono", "uniform", "single_color"}, kSample},
    {"highlighted", SlopeStyle::Highlighted, slope_render_highlighted, {"highlight", "top", "movers"}, kSample},
    {"bumps", SlopeStyle::Bumps, slope_render_bumps, {"bumpchart", "rank", "ranking"}, kSample},
    {"curved", SlopeStyle::Curved, slope_render_curved, {"curve", "bezier", "smooth"}, kSample},
    {"thick", SlopeStyle::Thick, slope_render_thick, {"magnitude", "weighted", "weight"}, kSample},
    {"diverging", SlopeStyle::Diverging, slope_render_diverging, {"delta", "change", "centered"}, kSample},
    {"stepped", SlopeStyle::Stepped, slope_render_stepped, {"step", "elbow", "rectilinear"}, kSample},
};
// Derived from kStyles, so a style added there needs no second list of words.
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kSlopeParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Item labels"},
    {"values", "list[float]", "Start values"},
    {"secondary_values", "list[float]", "End values"},
    {"left_label", "str", "Caption of the start column"},
    {"right_label", "str", "Caption of the end column"},
    {"width", "int", "Canvas width (default: 600)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
};
constexpr BuilderHelp kSlopeHelp{
    .description = "Slope chart between two points in time.",
    .params = kSlopeParams,
    .signature = "build_slope(title, labels, values, secondary_values, *, ...) -> Chart",
    .example = "chart = zq.build_slope(\"Rank change\", labels=[\"A\",\"B\"], values=[3.0,5.0], secondary_values=[6.0,2.0])",
};

// Only the address is needed here, so the earlier declaration of kBuildSlope is enough; its
// initializer follows below.
constexpr const ChartBuilder* kBuilders[] = {&kBuildSlope};

}  // namespace

// Must stand before kSlopeFamily, whose constant initializer calls key_of on it.
constexpr SlopeStyles kSlopeStyles{kStyles, SlopeStyle::Basic};

// The size equals the default width and height in SlopeOptions; change them together.
constexpr ChartBuilder kBuildSlope{
    .name = "build_slope",
    .needs = "give `labels` with `left` and `right`, or `labels` with `series` of two rows",
    .size = {700, 500},
    .help = &kSlopeHelp,
};

// The parser returns the style as uint8_t, the underlying type of SlopeStyle, so the cast loses
// nothing.
constexpr FamilyDescriptor kSlopeFamily{
    .name = "slope",
    .styles = kStyleWords,
    .default_style = kSlopeStyles.key_of(SlopeStyle::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(slope_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
