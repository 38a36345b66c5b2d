/*
 * Holds the constant tables that describe the density chart family. Each style row ties a key and
 * enum value to its renderer, aliases and sample call; the word list is derived from those rows,
 * and the family descriptor combines the words, default key, parser and builder list. All of it is
 * constexpr, so no start-up order has to be respected at run time.
 */
#include "plot/statistical/kde/descriptor.hpp"

#include "plot/statistical/kde/renderers.hpp"

namespace zq::plot {

namespace {

// Shared by every style row. Its 30 values stay below the thinning limit, so each one contributes
// to the curve.
constexpr std::string_view kSample =
    "values=[2.1,2.3,2.7,3.1,3.4,3.6,3.9,4.0,4.2,4.5,4.6,4.8,5.0,5.3,5.7,6.1,6.3,6.5,6.8,7.0,3.2,4.1,5.2,4.7,3.8,4.4,5.1,4.9,5.5,6.2]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr KdeStyles::Row kStyles[] = {
    {"basic", KdeStyle::Basic, render_kde_basic, {"filled", "default", "single", "multi"}, kSample},
    {"outline", KdeStyle::Outline, render_kde_outline, {"line", "stroke", "compare", "no_fill"}, kSample},
    {"stepped", KdeStyle::Stepped, render_kde_stepped, {"step", "stair", "stairs"}, kSample},
    {"rug", KdeStyle::Rug, render_kde_rug, {"carpet", "ticks", "rugplot"}, kSample},
    {"histogram", KdeStyle::Histogram, render_kde_histogram, {"hist", "with_hist", "kdehist", "distplot"}, kSample},
    {"normalized", KdeStyle::Normalized, render_kde_normalized, {"pdf", "norm", "density"}, kSample},
    {"cumulative", KdeStyle::Cumulative, render_kde_cumulative, {"cdf", "cum"}, kSample},
    {"gradient", KdeStyle::Gradient, render_kde_gradient, {"shade", "fade", "ridge"}, kSample},
};
// Derived from the rows, so a new alias is entered only in kStyles.
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kKdeChartParams[] = {
    {"title", "str", "Chart title"},
    {"values", "list[float]", "Samples"},
    {"bandwidth", "float | None", "Kernel bandwidth (default: Scott's rule)"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
constexpr BuilderHelp kKdeChartHelp{
    .description = "Kernel density estimate of samples.",
    .params = kKdeChartParams,
    .signature = "build_kde_chart(title, values, *, bandwidth=None, fill=True, ...) -> Chart",
    .example = "import random\ndata = [random.gauss(0, 1) for _ in range(500)]\nchart = zq.build_kde_chart(\"Density\", values=data)",
};

// Takes the address of an object defined further down, which needs only an earlier declaration.
constexpr const ChartBuilder* kBuilders[] = {&kBuildKdeChart};

}  // namespace

// Has to stand before kKdeFamily, whose constant initialiser calls key_of on it.
constexpr KdeStyles kKdeStyles{kStyles, KdeStyle::Basic};

constexpr ChartBuilder kBuildKdeChart{
    .name = "build_kde_chart",
    .needs = "give the samples in `values` (grouped by `labels` or `categories`), or `series` with one row per curve",
    .size = {900, 420},
    .help = &kKdeChartHelp,
};

// The parser returns the style as a plain number; KdeStyle is itself based on uint8_t, so the cast
// loses nothing.
constexpr FamilyDescriptor kKdeFamily{
    .name = "kde",
    .styles = kStyleWords,
    .default_style = kKdeStyles.key_of(KdeStyle::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(parse_kde_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
