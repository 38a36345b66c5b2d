/*
 * Holds the constant tables that describe the bubble family: its styles with their renderers and
 * sample calls, and its builder with the help text. kStyles is the base, because the word list,
 * the style table and the default key are all derived from it; a style is added or renamed there.
 * kBubbleFamily ties the pieces together.
 */
#include "plot/statistical/bubble/descriptor.hpp"

#include "plot/statistical/bubble/options.hpp"

namespace zq::plot {

namespace {

// The lists have seven entries each, since bubble_extents plots only as many points as the
// shortest of x, y and sizes.
constexpr std::string_view kSample =
    "x=[1,2,3,4,5,6,7], y=[3,5,2,7,6,8,4], sizes=[20,40,15,55,30,45,25], labels=[\"A\",\"B\",\"C\",\"D\",\"E\",\"F\",\"G\"]";
// Adds one category per bubble; the names repeat, so the sample shows groups of three, two and
// two.
constexpr std::string_view kSampleCategorical =
    "x=[1,2,3,4,5,6,7], y=[3,5,2,7,6,8,4], sizes=[20,40,15,55,30,45,25], labels=[\"A\",\"B\",\"C\",\"D\",\"E\",\"F\",\"G\"], categories=[\"X\",\"Y\",\"X\",\"Y\",\"Z\",\"X\",\"Z\"]";
// Carries values in place of labels, one number per bubble besides its size.
constexpr std::string_view kSampleGradient =
    "x=[1,2,3,4,5,6,7], y=[3,5,2,7,6,8,4], sizes=[20,40,15,55,30,45,25], values=[1,2,3,4,5,6,7]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr BubbleStyles::Row kStyles[] = {
    {"basic", BubbleVariant::Basic, render_bubble_plain, {"simple"}, kSample},
    {"categorical", BubbleVariant::Categorical, render_bubble_categorical, {"grouped", "groups", "category"}, kSampleCategorical},
    {"gradient", BubbleVariant::Gradient, render_bubble_gradient, {"colorscale", "continuous", "scaled"}, kSampleGradient},
    {"labeled", BubbleVariant::Labeled, render_bubble_labeled, {"labels", "text", "annotated"}, kSample},
    {"outlined", BubbleVariant::Outlined, render_bubble_outlined, {"hollow", "ring", "open"}, kSample},
    {"negative", BubbleVariant::Negative, render_bubble_negative, {"signed", "diverging"}, kSample},
    {"plasma", BubbleVariant::Plasma, render_bubble_plasma, {"orb", "sphere", "3d", "glow"}, kSample},
    {"deluxe", BubbleVariant::Deluxe, render_bubble_deluxe, {"premium", "iridescent", "soap"}, kSample},
};
// Built from the rows at compile time, so the words cannot drift from the table.
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kBubbleParams[] = {
    {"title", "str", "Chart title"},
    {"x_values", "list[float]", "X coordinates"},
    {"y_values", "list[float]", "Y coordinates"},
    {"sizes", "list[float]", "Bubble sizes"},
    {"labels", "list[str] | None", "Bubble labels"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
constexpr BuilderHelp kBubbleHelp{
    .description = "Bubble chart of x, y and size values.",
    .params = kBubbleParams,
    .signature = "build_bubble(title, x_values, y_values, sizes, *, labels=None, ...) -> Chart",
    .example = "chart = zq.build_bubble(\"Countries\", x_values=[1.0,2.0], y_values=[3.0,1.0], sizes=[10.0,40.0])",
};

// Refers to kBuildBubble ahead of its definition below; that works because only its address is
// taken and a header has already declared it.
constexpr const ChartBuilder* kBuilders[] = {&kBuildBubble};

}  // namespace

constexpr BubbleStyles kBubbleStyles{kStyles, BubbleVariant::Basic};

constexpr ChartBuilder kBuildBubble{
    .name = "build_bubble",
    .needs = "give `x`, `y` and the bubble sizes in `sizes` (or `values`)",
    .size = {900, 500},
    .help = &kBubbleHelp,
};

// default_style comes out as "basic", read from the table rather than spelled a second time. The
// parse lambda narrows the variant to one byte, so its enumerators must fit in uint8_t.
constexpr FamilyDescriptor kBubbleFamily{
    .name = "bubble",
    .styles = kStyleWords,
    .default_style = kBubbleStyles.key_of(BubbleVariant::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(bubble_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
