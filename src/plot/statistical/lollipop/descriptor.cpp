/*
 * Registers the lollipop family through constant tables. One row of kStyles ties a style's word
 * and aliases to its enum value, renderer and sample call; kLollipopStyles wraps those rows for
 * the parser and dispatcher in variant.cpp, and kStyleWords hands the same rows to the family
 * record. A new style therefore needs a row here and an enumerator in LollipopVariant.
 */
#include "plot/statistical/lollipop/descriptor.hpp"

#include "plot/statistical/lollipop/options.hpp"

namespace zq::plot {

namespace {

constexpr std::string_view kSample =
    "labels=[\"Alpha\",\"Beta\",\"Gamma\",\"Delta\",\"Epsilon\"], values=[24,38,17,42,29]";
// Two rows of five values, because the Cleveland style draws each row as a series of its own.
constexpr std::string_view kSampleCleveland =
    "labels=[\"Alpha\",\"Beta\",\"Gamma\",\"Delta\",\"Epsilon\"], series=[[24,38,17,42,29],[18,28,22,35,33]], series_names=[\"2023\",\"2024\"]";
// Mixed signs, but the renderer measures from the mean: the sum is -10, the mean -2, so Alpha
// rises by 26 and Delta falls by 40.
constexpr std::string_view kSampleDiverging =
    "labels=[\"Alpha\",\"Beta\",\"Gamma\",\"Delta\",\"Epsilon\"], values=[24,-38,17,-42,29]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr LollipopStyles::Row kStyles[] = {
    {"basic", LollipopVariant::Basic, lollipop_render_basic, {"default", "classic", "vertical"}, kSample},
    {"cleveland", LollipopVariant::Cleveland, lollipop_render_cleveland, {"horizontal", "h", "row"}, kSampleCleveland},
    {"diverging", LollipopVariant::Diverging, lollipop_render_diverging, {"div", "signed", "delta"}, kSampleDiverging},
    {"circular", LollipopVariant::Circular, lollipop_render_circular, {"polar", "radial", "round"}, kSample},
    {"highlight", LollipopVariant::Highlight, lollipop_render_highlight, {"spotlight", "focus", "dim"}, kSample},
    {"office", LollipopVariant::Office, lollipop_render_office, {"grouped", "season", "panel"}, kSample},
};
constexpr auto kStyleWords = style_words(kStyles);

// The defaults quoted for width and height are plain text and have to follow `.size` of
// kBuildLollipopChart.
constexpr HelpParam kLollipopChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"dot_size", "float", "Dot radius (default: 6.0)"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
};
constexpr BuilderHelp kLollipopChartHelp{
    .description = "Lollipop chart: a stem and a dot per value.",
    .params = kLollipopChartParams,
    .signature = "build_lollipop_chart(title, labels, values, *, dot_size=6.0, ...) -> Chart",
    .example = "chart = zq.build_lollipop_chart(\"Scores\", labels=[\"A\",\"B\",\"C\"], values=[7.0,9.0,4.0])",
};

// Only the builder's address is needed here, so its definition can come further down.
constexpr const ChartBuilder* kBuilders[] = {&kBuildLollipopChart};

}  // namespace

// The `extern` declaration in options.hpp gives this constant external linkage; without that
// include variant.cpp could not link to it.
constexpr LollipopStyles kLollipopStyles{kStyles, LollipopVariant::Basic};

constexpr ChartBuilder kBuildLollipopChart{
    .name = "build_lollipop_chart",
    .needs = "give `labels` and `values`",
    .size = {900, 480},
    .help = &kLollipopChartHelp,
};

// `parse` narrows the enum to its number, so "office" gives 5 and an unknown word gives 0, the
// basic style.
constexpr FamilyDescriptor kLollipopFamily{
    .name = "lollipop",
    .styles = kStyleWords,
    .default_style = kLollipopStyles.key_of(LollipopVariant::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(lollipop_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
