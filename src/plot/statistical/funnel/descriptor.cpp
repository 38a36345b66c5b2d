/*
 * Builds the constant tables that describe the funnel family to the rest of the program. Each of
 * the eight styles has one row that pairs its word and aliases with an enum value and a renderer,
 * and both the word list and the style lookup are made from those rows. The descriptor at the end
 * gathers the words, the default style, the parser and the builder with its help.
 */
#include "plot/statistical/funnel/descriptor.hpp"

#include "plot/statistical/funnel/options.hpp"

namespace zq::plot {

namespace {

// The largest value, 1000, sets the full width, so Signups is drawn at 0.52 of it and labelled
// 52%. On a canvas 480 px high funnel_layout gives each of the five stages (480 - 66 - 3 * 4) / 5
// = 80 px.
constexpr std::string_view kSample =
    "labels=[\"Visits\",\"Signups\",\"Trial\",\"Paid\",\"Renewed\"], values=[1000,520,210,85,40]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr FunnelStyles::Row kStyles[] = {
    {"basic", FunnelStyle::Basic, render_funnel_basic, {"default", "trapezoid", "classic"}, kSample},
    {"stepped", FunnelStyle::Stepped, render_funnel_stepped, {"bar", "rect", "rectangle"}, kSample},
    {"rounded", FunnelStyle::Rounded, render_funnel_rounded, {"round", "pill", "smooth"}, kSample},
    {"chevron", FunnelStyle::Chevron, render_funnel_chevron, {"arrow", "pipeline", "pointer"}, kSample},
    {"gradient", FunnelStyle::Gradient, render_funnel_gradient, {"fade", "shade", "vgrad"}, kSample},
    {"pyramid", FunnelStyle::Pyramid, render_funnel_pyramid, {"triangle", "cone", "point"}, kSample},
    {"inverted", FunnelStyle::Inverted, render_funnel_inverted, {"inverse", "reverse", "upside_down"}, kSample},
    {"conversion", FunnelStyle::Conversion, render_funnel_conversion, {"dropoff", "rate", "steps"}, kSample},
};
constexpr auto kStyleWords = style_words(kStyles);

// Plain text that the compiler cannot check against the builder: a renamed or added argument has
// to be edited here and in the signature and example below.
constexpr HelpParam kFunnelParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"width", "int", "Canvas width (default: 700)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
constexpr BuilderHelp kFunnelHelp{
    .description = "Funnel of successive stages.",
    .params = kFunnelParams,
    .signature = "build_funnel(title, labels, values, *, ...) -> Chart",
    .example = "chart = zq.build_funnel(\"Sign-ups\", labels=[\"Visit\",\"Trial\",\"Paid\"], values=[1000.0,300.0,80.0])",
};

constexpr const ChartBuilder* kBuilders[] = {&kBuildFunnel};

}  // namespace

// Initialised at compile time, so the table is ready before any dynamic initialiser runs.
constexpr FunnelStyles kFunnelStyles{kStyles, FunnelStyle::Basic};

constexpr ChartBuilder kBuildFunnel{
    .name = "build_funnel",
    .needs = "give `labels` and `values`",
    .size = {800, 480},
    .help = &kFunnelHelp,
};

// The lambda casts the family's own enum to a byte, the same form the dumbbell descriptor uses, so
// one descriptor type serves both families.
constexpr FamilyDescriptor kFunnelFamily{
    .name = "funnel",
    .styles = kStyleWords,
    .default_style = kFunnelStyles.key_of(FunnelStyle::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(funnel_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
