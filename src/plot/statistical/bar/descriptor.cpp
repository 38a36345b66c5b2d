/*
 * Constant tables that describe the bar family: its styles with their renderers, aliases and
 * sample calls, its three builders, and the help texts. The style table is the source for the
 * rest: the word list, the default key and kBarStyles are derived from it at compile time.
 * kBarFamily gathers the pieces into the one record that stands for the family. A new style needs
 * a BarStyle value, a row in the table and a sample that fits the fields its renderer reads.
 */
#include "plot/statistical/bar/descriptor.hpp"

#include "plot/statistical/bar/grouped_stacked.hpp"
#include "plot/statistical/bar/marimekko.hpp"
#include "plot/statistical/bar/multicategory.hpp"
#include "plot/statistical/bar/pictogram.hpp"
#include "plot/statistical/bar/prism.hpp"
#include "plot/statistical/bar/relative.hpp"
#include "plot/statistical/bar/variant.hpp"

namespace zq::plot {

namespace {

// For the styles that draw one value per label: basic, horizontal, deluxe and prism.
constexpr std::string_view kSample =
    "labels=[\"Alpha\",\"Beta\",\"Gamma\",\"Delta\",\"Epsilon\"], values=[24,38,17,42,29]";
// Shared by grouped and stacked. Each inner list is one series and has as many values as there are
// labels, here three series of four.
constexpr std::string_view kSampleGrouped =
    "labels=[\"Q1\",\"Q2\",\"Q3\",\"Q4\"], series=[[24,38,17,42],[18,29,33,21],[12,15,28,30]], series_names=[\"Product A\",\"Product B\",\"Product C\"]";
constexpr std::string_view kSampleRelative =
    "labels=[\"Q1\",\"Q2\",\"Q3\",\"Q4\"], series=[[24,38,17,42],[18,29,33,21],[12,15,28,30]], series_names=[\"Revenue\",\"Cost\",\"Tax\"]";
// offset_groups has one entry per series, not per label: the first two series belong to 2023 and
// the last two to 2024. Both counts are four here, so take care when changing one of them.
constexpr std::string_view kSampleGroupedStacked =
    "labels=[\"Q1\",\"Q2\",\"Q3\",\"Q4\"], series=[[24,38,17,42],[18,29,33,21],[12,15,28,30],[20,25,18,22]], series_names=[\"2023 A\",\"2023 B\",\"2024 A\",\"2024 B\"], offset_groups=[\"2023\",\"2023\",\"2024\",\"2024\"]";
// widths goes with the labels, so it has four entries beside three series.
constexpr std::string_view kSampleMarimekko =
    "labels=[\"North\",\"South\",\"East\",\"West\"], series=[[42,28,33,17],[18,38,22,30],[24,15,28,20]], series_names=[\"Product A\",\"Product B\",\"Product C\"], widths=[2.0,1.5,1.0,1.2]";
// With units_per_icon at 2.0, the 24 bikes come to 12 icons, more than the 10 that
// max_icons_per_column allows, so the sample also exercises that limit.
constexpr std::string_view kSamplePictogram =
    "labels=[\"Bikes\",\"Cars\",\"Buses\",\"Trains\"], values=[24,38,17,42], unit_description=\"units\", units_per_icon=2.0, icon_size=24, max_icons_per_column=10";
// super_categories has one entry per label: Q1 and Q2 fall under H1, Q3 and Q4 under H2.
constexpr std::string_view kSampleMulticategory =
    "labels=[\"Q1\",\"Q2\",\"Q3\",\"Q4\"], series=[[24,38,17,42],[18,29,33,21]], series_names=[\"2023\",\"2024\"], super_categories=[\"H1\",\"H1\",\"H2\",\"H2\"]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr BarStyles::Row kStyles[] = {
    {"basic", BarStyle::Basic, bar_render_basic, {}, kSample},
    {"horizontal", BarStyle::Horizontal, bar_render_horizontal, {"h", "hbar"}, kSample},
    {"grouped", BarStyle::Grouped, bar_render_grouped, {"group"}, kSampleGrouped},
    {"stacked", BarStyle::Stacked, bar_render_stacked, {"stack"}, kSampleGrouped},
    {"relative", BarStyle::Relative, bar_render_relative, {"rel"}, kSampleRelative},
    {"grouped_stacked", BarStyle::GroupedStacked, bar_render_grouped_stacked, {"groupstack", "grouped-stacked"}, kSampleGroupedStacked},
    {"marimekko", BarStyle::Marimekko, bar_render_marimekko, {"mekko", "mosaic"}, kSampleMarimekko},
    {"pictogram", BarStyle::Pictogram, bar_render_pictogram, {"icon"}, kSamplePictogram},
    {"multicategory", BarStyle::Multicategory, bar_render_multicategory, {"multi", "hierarchical"}, kSampleMulticategory},
    {"deluxe", BarStyle::Deluxe, bar_render_deluxe_vertical, {"premium", "neon", "dark"}, kSample},
    {"prism", BarStyle::Prism, bar_render_prism, {"crystal", "glass", "rainbow"}, kSample},
};
// Derived from the rows, so a key or alias is spelled once, in the table, and reaches the family
// record from there.
constexpr auto kStyleWords = style_words(kStyles);

// Help text alone: nothing here sets a default, so a value quoted in a description has to be kept
// in step by hand.
constexpr HelpParam kGroupedBarParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"series", "list[list[float]]", "One list of values per series"},
    {"series_names", "list[str] | None", "Series names"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
    {"background", "str | None", "Background color"},
};
constexpr BuilderHelp kGroupedBarHelp{
    .description = "Bars of several series side by side per category.",
    .params = kGroupedBarParams,
    .signature = "build_grouped_bar(title, labels, series, *, series_names=None, ...) -> Chart",
    .example = "chart = zq.build_grouped_bar(\"Quarterly\", labels=[\"Q1\",\"Q2\"], series=[[10.0,12.0],[8.0,15.0]], series_names=[\"2023\",\"2024\"])",
};

constexpr HelpParam kStackedBarParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"series", "list[list[float]]", "One list of values per series"},
    {"series_names", "list[str] | None", "Series names"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
};
constexpr BuilderHelp kStackedBarHelp{
    .description = "Bars of several series stacked per category.",
    .params = kStackedBarParams,
    .signature = "build_stacked_bar(title, labels, series, *, ...) -> Chart",
    .example = "chart = zq.build_stacked_bar(\"Energy mix\", labels=[\"2022\",\"2023\"], series=[[40.0,35.0],[20.0,30.0]])",
};

// Holds addresses of builders defined further down; an address is a constant expression even
// before the definition, as long as the object has been declared.
constexpr const ChartBuilder* kBuilders[] = {&kBuildBar, &kBuildGroupedBar, &kBuildStackedBar};

// The statistical group's place for the family in the native window, where
// it draws nothing.
constexpr WindowKind2d kWindowKinds[] = {{"statistical", 63, "grouped_bar"}};

}  // namespace

// Must stand before kBarFamily, whose default_style calls key_of on it at compile time. The rows
// follow the order of the BarStyle values, from Basic at 0 to Prism at 10.
constexpr BarStyles kBarStyles{kStyles, BarStyle::Basic};

// The series styles named in the needs text include aliases from the style table (groupstack,
// mekko, multi), so renaming an alias there means changing this text too.
constexpr ChartBuilder kBuildBar{
    .name = "build_bar",
    .needs = "give `labels` and `values`; the series styles (grouped, stacked, relative, groupstack, mekko, multi) take `labels` and `series` with one row per series",
    .size = {900, 480},
};

// Wider than build_bar's 900, and equal to the default width of SeriesBarOptions.
constexpr ChartBuilder kBuildGroupedBar{
    .name = "build_grouped_bar",
    .needs = "give `labels` and `series` with one row per group, or `labels` and `values`",
    .size = {1100, 480},
    .help = &kGroupedBarHelp,
};

constexpr ChartBuilder kBuildStackedBar{
    .name = "build_stacked_bar",
    .needs = "give `labels` and `series` with one row per layer, or `labels` and `values`",
    .size = {1100, 480},
    .help = &kStackedBarHelp,
};

// The parse lambda captures nothing, so it can serve as a plain function; it narrows the BarStyle
// to its number, for instance Horizontal to 1. The window entry repeats kind 63 and the name
// grouped_bar from the statistical group's 2D table, and the two places have to agree.
constexpr FamilyDescriptor kBarFamily{
    .name = "bar",
    .styles = kStyleWords,
    .default_style = kBarStyles.key_of(BarStyle::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(bar_parse_variant(word)); },
    .builders = kBuilders,
    .window_2d = kWindowKinds,
};

}  // namespace zq::plot
