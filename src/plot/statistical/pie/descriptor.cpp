/*
 * Ties the words that select a pie style to the functions that draw it, and describes the family's
 * builders. One row per style feeds both kPieStyles, through which words are parsed and pictures
 * rendered, and the word list in kPieFamily, so a style added to the rows reaches both. The family
 * record's parser goes through pie_parse_variant back to the same table. Everything here is
 * constexpr, so no table depends on another file's start-up order.
 */
#include "plot/statistical/pie/descriptor.hpp"

#include "plot/statistical/pie/options.hpp"
#include "plot/statistical/pie/renderers.hpp"

namespace zq::plot {

namespace {

// The values add up to 100, so each slice's percentage equals its value: 40 is 40%.
constexpr std::string_view kSample =
    "labels=[\"Apple\",\"Banana\",\"Cherry\",\"Date\",\"Fig\"], values=[40,25,20,10,5]";
// Each inner list of series is one cell and holds one value per label: 3 cells of 4 slices, so the
// hover cards run from 0 to 11.
constexpr std::string_view kSampleSubplots =
    "labels=[\"A\",\"B\",\"C\",\"D\"], series=[[40,25,20,15],[30,30,20,20],[50,20,15,15]], series_names=[\"P1\",\"P2\",\"P3\"]";
// The secondary lists are the inner ring. With 5 outer and 3 inner slices the shared legend takes
// 9 rows, one of them the gap between the rings.
constexpr std::string_view kSampleNested =
    "labels=[\"Apple\",\"Banana\",\"Cherry\",\"Date\",\"Fig\"], values=[40,25,20,10,5], secondary_labels=[\"X\",\"Y\",\"Z\"], secondary_values=[55,30,15]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call;
// the parser also takes "default" for the basic pie, which the catalogue does
// not list.
constexpr PieStyles::Row kStyles[] = {
    {"basic", PieStyle::Basic, pie_render_basic, {"pie"}, kSample, {"default"}},
    {"donut", PieStyle::Donut, pie_render_donut, {"ring", "hole"}, kSample},
    {"exploded", PieStyle::Exploded, pie_render_exploded, {"pulled", "pull", "explode"}, kSample},
    {"subplots", PieStyle::Subplots, pie_render_subplots, {"grid", "facet", "multi"}, kSampleSubplots},
    {"proportional", PieStyle::Proportional, pie_render_proportional, {"scaled", "scalegroup", "area_proportional"}, kSample},
    {"semi", PieStyle::Half, pie_render_half, {"semicircle", "half", "halfpie", "half_pie"}, kSample},
    {"kpi", PieStyle::Kpi, pie_render_kpi, {"center", "centered", "indicator", "donut_kpi", "metric"}, kSample},
    {"nested", PieStyle::Nested, pie_render_nested, {"concentric", "rings", "double_ring", "multi_ring"}, kSampleNested},
    {"pattern", PieStyle::Pattern, pie_render_pattern, {"patterned", "textured", "hatched"}, kSample},
};
// Taken from the rows themselves, so the family's word list cannot drift from what the table
// holds.
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kPieChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"show_pct", "bool", "Write each slice's percentage (default: True)"},
    {"width", "int", "Canvas width (default: 700)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
// The bare * in the signature makes what follows it keyword-only; title, labels and values may be
// given by position.
constexpr BuilderHelp kPieChartHelp{
    .description = "Pie chart of shares.",
    .params = kPieChartParams,
    .signature = "build_pie_chart(title, labels, values, *, show_pct=True, ...) -> Chart",
    .example = "chart = zq.build_pie_chart(\"Market share\", labels=[\"A\",\"B\",\"C\"], values=[50.0,30.0,20.0])",
};

constexpr HelpParam kDonutChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"center_text", "str", "Text in the hole"},
    {"width", "int", "Canvas width (default: 700)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
};
// The centre text in the example is written by hand (1200 + 400 = 1600); the donut style adds
// nothing up, unlike the kpi style.
constexpr BuilderHelp kDonutChartHelp{
    .description = "Pie chart with a hole and a centre text.",
    .params = kDonutChartParams,
    .signature = "build_donut_chart(title, labels, values, *, center_text=\"\", ...) -> Chart",
    .example = "chart = zq.build_donut_chart(\"Budget\", labels=[\"Rent\",\"Food\"], values=[1200.0,400.0], center_text=\"$1600\")",
};

constexpr const ChartBuilder* kBuilders[] = {&kBuildPieChart, &kBuildPie, &kBuildDonutChart};

// The statistical group's place for the family in the native window, where
// it draws nothing.
constexpr WindowKind2d kWindowKinds[] = {{"statistical", 60, "pie"}};

}  // namespace

// Visible to the dispatcher although constexpr, because options.hpp declares it extern first. The
// second argument is the style used for a word that no row knows.
constexpr PieStyles kPieStyles{kStyles, PieStyle::Basic};

constexpr ChartBuilder kBuildPieChart{
    .name = "build_pie_chart",
    .needs = "give `labels` and `values`",
    .size = {720, 440},
    .help = &kPieChartHelp,
};

// Same needs and size as build_pie_chart, but with no help record of its own.
constexpr ChartBuilder kBuildPie{
    .name = "build_pie",
    .needs = "give `labels` and `values`",
    .size = {720, 440},
};

constexpr ChartBuilder kBuildDonutChart{
    .name = "build_donut_chart",
    .needs = "give `labels` and `values`",
    .size = {720, 440},
    .help = &kDonutChartHelp,
};

// The parser returns the style as a plain byte, which loses nothing since PieStyle is itself a
// uint8_t. The default key is looked up by style, so renaming the key in the rows needs no change
// here.
constexpr FamilyDescriptor kPieFamily{
    .name = "pie",
    .styles = kStyleWords,
    .default_style = kPieStyles.key_of(PieStyle::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(pie_parse_variant(word)); },
    .builders = kBuilders,
    .window_2d = kWindowKinds,
};

}  // namespace zq::plot
