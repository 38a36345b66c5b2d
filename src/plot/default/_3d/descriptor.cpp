/*
 * Holds the constant tables that describe the 3D charts. For a chart, rows of parameter help feed
 * a help entry, and a builder record points at that entry and adds the page size and the inputs
 * needed to draw. The family record at the end joins the builder list to the window's 3D kinds, so
 * a lookup starts there and follows pointers back up to the text. The tables have static storage,
 * so those pointers stay valid for the whole run. Help tables are private to this unit, while
 * builder and family records get external linkage from the header's extern declarations.
 */
#include "plot/default/_3d/descriptor.hpp"

#include "plot/default/_3d/painters_3d.hpp"

namespace zq::plot {

namespace {

// The charts of shares (pie, funnel, sunburst) take a narrower page.
constexpr ChartSize kShareScene3dSize{700, kScene3dSize.height};

// A row gives an argument's name, its Python type and a description. Rows run in call order, and
// those from `point_size` on are keyword-only, as the `*` in the signature below marks. A type
// ending in `| None` is an argument that may be left as None.
constexpr HelpParam kScatter3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"x_values", "list[float]", "X coordinates"},
    {"y_values", "list[float]", "Y coordinates"},
    {"z_values", "list[float]", "Z coordinates"},
    {"point_size", "float", "Point size (default: 4.0)"},
    {"labels", "list[str] | None", "Point labels"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"z_label", "str", "Z-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
    {"background", "str | None", "Background color"},
    {"theme", "str | None", "Theme preset name"},
};
// The default point size 4.0 stands in both the parameter row and the signature, so a change has
// to reach both. The example expects `zq` to be bound already but imports random itself; it draws
// 300 triples and splits them into three parallel lists of 300.
constexpr BuilderHelp kScatter3dChartHelp{
    .description = "3D scatter of points in a rotatable scene.",
    .params = kScatter3dChartParams,
    .signature = "build_scatter3d_chart(title, x_values, y_values, z_values, *, point_size=4.0, auto_rotate=False, hover_json=None, ...) -> Chart",
    .example = "import random\npts = [(random.random(), random.random(), random.random()) for _ in range(300)]\nchart = zq.build_scatter3d_chart(\"Cloud\", x_values=[p[0] for p in pts], y_values=[p[1] for p in pts], z_values=[p[2] for p in pts])",
};

// `labels` and `values` pair up by index, so they need equal lengths: the example below gives A 3,
// B 7 and C 5.
constexpr HelpParam kBar3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"z_label", "str", "Z-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
};
// Designated initialisers must follow the order in which the struct declares its members; swapping
// two of these lines stops the compile.
constexpr BuilderHelp kBar3dChartHelp{
    .description = "3D bars on a floor grid.",
    .params = kBar3dChartParams,
    .signature = "build_bar3d_chart(title, labels, values, *, ...) -> Chart",
    .example = "chart = zq.build_bar3d_chart(\"Sales 3D\", labels=[\"A\",\"B\",\"C\"], values=[3.0,7.0,5.0])",
};

// The three coordinate lists are parallel: vertex i of the path is x, y and z at index i, and list
// order is the order in which vertices are joined.
constexpr HelpParam kLine3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"x_values", "list[float]", "X coordinates"},
    {"y_values", "list[float]", "Y coordinates"},
    {"z_values", "list[float]", "Z coordinates"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
};
// The example's lists read as the vertices (0, 0, 0), (1, 1, 0.5) and (2, 0, 1): z climbs steadily
// while y rises and falls back.
constexpr BuilderHelp kLine3dChartHelp{
    .description = "3D polyline through x, y and z values.",
    .params = kLine3dChartParams,
    .signature = "build_line3d_chart(title, x_values, y_values, z_values, *, ...) -> Chart",
    .example = "chart = zq.build_line3d_chart(\"Path\", x_values=[0.0,1.0,2.0], y_values=[0.0,1.0,0.0], z_values=[0.0,0.5,1.0])",
};

// A label names one axis of the radar and the value at the same index is the reach along it.
constexpr HelpParam kRadar3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
};
// The example uses three labels because that is the fewest whose outline encloses an area; two
// would collapse to a line.
constexpr BuilderHelp kRadar3dChartHelp{
    .description = "Radar chart raised into 3D.",
    .params = kRadar3dChartParams,
    .signature = "build_radar3d_chart(title, labels, values, *, ...) -> Chart",
    .example = "chart = zq.build_radar3d_chart(\"Profile\", labels=[\"a\",\"b\",\"c\"], values=[3.0,5.0,4.0])",
};

// `sizes` comes before the `*` in the signature, so it is a required argument with one entry per
// bubble, unlike the single optional `point_size` of the scatter.
constexpr HelpParam kBubble3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"x_values", "list[float]", "X coordinates"},
    {"y_values", "list[float]", "Y coordinates"},
    {"z_values", "list[float]", "Z coordinates"},
    {"sizes", "list[float]", "Bubble sizes"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
};
// Read by index, the example is a bubble at (1, 1, 2) of size 5 and one at (2, 3, 1) of size 20.
constexpr BuilderHelp kBubble3dChartHelp{
    .description = "3D bubbles sized by a fourth value.",
    .params = kBubble3dChartParams,
    .signature = "build_bubble3d_chart(title, x_values, y_values, z_values, sizes, *, ...) -> Chart",
    .example = "chart = zq.build_bubble3d_chart(\"Bubbles\", x_values=[1.0,2.0], y_values=[1.0,3.0], z_values=[2.0,1.0], sizes=[5.0,20.0])",
};

// `dot_size` is one number for the whole chart, not a list, and is keyword-only.
constexpr HelpParam kLollipop3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"dot_size", "float", "Dot size (default: 6.0)"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
};
// The dot size default 6.0 is written here and in the parameter row; keep the two equal.
constexpr BuilderHelp kLollipop3dChartHelp{
    .description = "3D lollipops: stems rising to dots.",
    .params = kLollipop3dChartParams,
    .signature = "build_lollipop3d_chart(title, labels, values, *, dot_size=6.0, ...) -> Chart",
    .example = "chart = zq.build_lollipop3d_chart(\"Heights\", labels=[\"a\",\"b\"], values=[4.0,6.0])",
};

// There is no row for z values, because the height of the surface is the density estimated from
// the x and y samples.
constexpr HelpParam kKde3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"x_values", "list[float]", "X coordinates"},
    {"y_values", "list[float]", "Y coordinates"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
};
// The example pairs two lists of 400 standard normal draws, so its surface should show one hill
// near (0, 0).
constexpr BuilderHelp kKde3dChartHelp{
    .description = "Kernel density surface of two-dimensional samples.",
    .params = kKde3dChartParams,
    .signature = "build_kde3d_chart(title, x_values, y_values, *, ...) -> Chart",
    .example = "import random\nxs = [random.gauss(0, 1) for _ in range(400)]\nys = [random.gauss(0, 1) for _ in range(400)]\nchart = zq.build_kde3d_chart(\"Density 3D\", x_values=xs, y_values=ys)",
};

// The outer list of `series` picks the ridge and the inner list holds its samples, so `labels`
// counts ridges and not samples.
constexpr HelpParam kRidgeline3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"series", "list[list[float]]", "One list of samples per ridge"},
    {"labels", "list[str] | None", "Ridge labels"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
};
// In the example m runs over 0, 1 and 2, giving three ridges of 200 samples whose centres shift by
// one from ridge to ridge.
constexpr BuilderHelp kRidgeline3dChartHelp{
    .description = "Density ridges laid out in depth.",
    .params = kRidgeline3dChartParams,
    .signature = "build_ridgeline3d_chart(title, series, *, ...) -> Chart",
    .example = "import random\nrows = [[random.gauss(m, 1) for _ in range(200)] for m in range(3)]\nchart = zq.build_ridgeline3d_chart(\"Ridges 3D\", series=rows)",
};

// A slice's angle follows from its value's share of the sum, so the values need not add up to 100.
constexpr HelpParam kPie3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
};
// The example's 60 and 40 add up to 100, so they read directly as percentages; 6 and 4 would
// describe the same slices.
constexpr BuilderHelp kPie3dChartHelp{
    .description = "Pie chart with depth.",
    .params = kPie3dChartParams,
    .signature = "build_pie3d_chart(title, labels, values, *, ...) -> Chart",
    .example = "chart = zq.build_pie3d_chart(\"Share 3D\", labels=[\"A\",\"B\"], values=[60.0,40.0])",
};

// As with the ridges, `series` is nested: an inner list is the full sample of one violin, not one
// value per violin.
constexpr HelpParam kViolin3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"series", "list[list[float]]", "One list of samples per violin"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
};
// The tuple (0, 1) supplies the means, so the example makes two violins of 200 samples centred
// near 0 and 1.
constexpr BuilderHelp kViolin3dChartHelp{
    .description = "Violins of several series in a 3D scene.",
    .params = kViolin3dChartParams,
    .signature = "build_violin3d_chart(title, series, *, ...) -> Chart",
    .example = "import random\ngroups = [[random.gauss(m, 1) for _ in range(200)] for m in (0, 1)]\nchart = zq.build_violin3d_chart(\"Violins 3D\", series=groups)",
};

// `matrix` is indexed by row first, then column. A cell's value becomes a height, which is why
// this table offers a `z_label` as well.
constexpr HelpParam kHeatmap3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"matrix", "list[list[float]]", "Rows of cell values"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"z_label", "str", "Z-axis label"},
};
// The example is two rows by two columns and so raises four columns; the cell in the second row
// and first column has height 3.
constexpr BuilderHelp kHeatmap3dChartHelp{
    .description = "Heatmap raised into a 3D surface of columns.",
    .params = kHeatmap3dChartParams,
    .signature = "build_heatmap3d_chart(title, matrix, *, ...) -> Chart",
    .example = "chart = zq.build_heatmap3d_chart(\"Surface\", matrix=[[1.0,2.0],[3.0,4.0]])",
};

// The four price lists run parallel to `labels`, one entry per period. Within a period the low is
// at most the open and the close, and the high is at least both.
constexpr HelpParam kCandlestick3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Period labels"},
    {"open", "list[float]", "Opening prices"},
    {"high", "list[float]", "Highest prices"},
    {"low", "list[float]", "Lowest prices"},
    {"close", "list[float]", "Closing prices"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
};
// The example's candle has a body from 10 to 11 and wicks reaching 9 and 12. A single period still
// needs lists, here of one entry each.
constexpr BuilderHelp kCandlestick3dChartHelp{
    .description = "Candlesticks of prices in a 3D scene.",
    .params = kCandlestick3dChartParams,
    .signature = "build_candlestick3d_chart(title, labels, open, high, low, close, *, ...) -> Chart",
    .example = "chart = zq.build_candlestick3d_chart(\"ACME 3D\", labels=[\"Mon\"], open=[10.0], high=[12.0], low=[9.0], close=[11.0])",
};

// `values` and `secondary_values` hold the two ends of a dumbbell, so both need one entry per
// label.
constexpr HelpParam kDumbbell3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "First values"},
    {"secondary_values", "list[float]", "Second values"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
};
// The example draws one category whose ends are 3 and 5.
constexpr BuilderHelp kDumbbell3dChartHelp{
    .description = "Dumbbells of two values per category in 3D.",
    .params = kDumbbell3dChartParams,
    .signature = "build_dumbbell3d_chart(title, labels, values, secondary_values, *, ...) -> Chart",
    .example = "chart = zq.build_dumbbell3d_chart(\"Change 3D\", labels=[\"A\"], values=[3.0], secondary_values=[5.0])",
};

// A label names a stage and the value at the same index gives its size.
constexpr HelpParam kFunnel3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
};
// In the example Deal is 20 against 100 for Lead, a fifth of the first stage.
constexpr BuilderHelp kFunnel3dChartHelp{
    .description = "Funnel of stages drawn as stacked discs.",
    .params = kFunnel3dChartParams,
    .signature = "build_funnel3d_chart(title, labels, values, *, ...) -> Chart",
    .example = "chart = zq.build_funnel3d_chart(\"Pipeline\", labels=[\"Lead\",\"Deal\"], values=[100.0,20.0])",
};

// `parents` refers to other items by their label text, not by index. A label used twice would
// therefore leave a parent reference ambiguous.
constexpr HelpParam kSunburst3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"parents", "list[str]", "Parent label of each item"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
};
// The example is a tree of two levels: `a` names `root` as its parent and brings the value 1.0,
// while `root` itself carries 0.0.
constexpr BuilderHelp kSunburst3dChartHelp{
    .description = "Sunburst rings with depth.",
    .params = kSunburst3dChartParams,
    .signature = "build_sunburst3d_chart(title, labels, values, parents, *, ...) -> Chart",
    .example = "chart = zq.build_sunburst3d_chart(\"Tree 3D\", labels=[\"root\",\"a\"], values=[0.0,1.0], parents=[\"\",\"root\"])",
};

// The outer list of `series` runs over the layers of the stack and the inner one over the labels,
// so an inner list needs as many entries as there are labels.
constexpr HelpParam kStackedBar3dChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"series", "list[list[float]]", "One list of values per series"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
};
// The example stacks 1 and 3 on A, for a total of 4, and 2 and 1 on B, for a total of 3. Reading
// the nested list the other way round would give 3 and 4.
constexpr BuilderHelp kStackedBar3dChartHelp{
    .description = "Stacked bars of several series in 3D.",
    .params = kStackedBar3dChartParams,
    .signature = "build_stacked_bar3d_chart(title, labels, series, *, ...) -> Chart",
    .example = "chart = zq.build_stacked_bar3d_chart(\"Stacks\", labels=[\"A\",\"B\"], series=[[1.0,2.0],[3.0,1.0]])",
};

// The builders that the family record publishes; one defined below but left out here can't be
// reached through the family. Their addresses may be taken before the definitions because the
// header declares them extern, and the address of an object with static storage is a constant
// expression.
constexpr const ChartBuilder* kBuilders[] = {
    &kBuildScatter3dChart, &kBuildBar3dChart, &kBuildLine3dChart, &kBuildRadar3dChart, &kBuildBubble3dChart,
    &kBuildLollipop3dChart, &kBuildKde3dChart, &kBuildRidgeline3dChart, &kBuildPie3dChart, &kBuildViolin3dChart,
    &kBuildHeatmap3dChart, &kBuildCandlestick3dChart, &kBuildDumbbell3dChart, &kBuildFunnel3dChart,
    &kBuildSunburst3dChart, &kBuildStackedBar3dChart
};

// The window's 3D line, scatter and bar kinds with their seaborn twins, and
// the statistical group's 3D kinds, which hold a place and draw nothing.
constexpr WindowKind3d kWindowKinds[] = {
    {"default", 3, "line_3d", line3d_paint, line3d_hit_points},
    {"default", 4, "scatter_3d", scatter3d_paint, scatter3d_hit_points},
    {"default", 5, "bar_3d", bar3d_paint, bar3d_hit_points},
    {"seaborn", 43, "seaborn_line_3d", line3d_paint, line3d_hit_points},
    {"seaborn", 44, "seaborn_scatter_3d", scatter3d_paint, scatter3d_hit_points},
    {"seaborn", 45, "seaborn_bar_3d", bar3d_paint, bar3d_hit_points},
    {"statistical", 70, "radar_3d"},
    {"statistical", 71, "lollipop_3d"},
    {"statistical", 72, "kde_3d"},
    {"statistical", 73, "ridgeline_3d"},
    {"statistical", 74, "pie_3d"},
    {"statistical", 75, "violin_3d"},
    {"statistical", 76, "heatmap_3d"},
    {"statistical", 77, "candlestick_3d"},
    {"statistical", 78, "dumbbell_3d"},
    {"statistical", 79, "funnel_3d"},
    {"statistical", 80, "sunburst_3d"},
    {"statistical", 81, "stacked_bar_3d"},
};

}  // namespace

// A constexpr object would normally have internal linkage; the extern declaration seen earlier in
// the header makes this one visible to other units. The `needs` texts share one form, a phrase
// that opens with "give" and has no closing full stop, so a new builder should keep to it.
constexpr ChartBuilder kBuildScatter3dChart{
    .name = "build_scatter3d_chart",
    .needs = "give heights in `values` (or `z`), with `x` and `y` optional",
    .size = kScene3dSize,
    .help = &kScatter3dChartHelp,
};

// The scatter, line and lollipop builders carry this same `needs` text, so a change to the
// accepted input names has to be made in four places.
constexpr ChartBuilder kBuildBar3dChart{
    .name = "build_bar3d_chart",
    .needs = "give heights in `values` (or `z`), with `x` and `y` optional",
    .size = kScene3dSize,
    .help = &kBar3dChartHelp,
};

// The window's line painter returns before drawing the frame when fewer than two elements are
// visible, so a single height shows nothing there.
constexpr ChartBuilder kBuildLine3dChart{
    .name = "build_line3d_chart",
    .needs = "give heights in `values` (or `z`), with `x` and `y` optional",
    .size = kScene3dSize,
    .help = &kLine3dChartHelp,
};

// One row per sheet lets several profiles share the axes: three axes and two sheets take two rows
// of three numbers.
constexpr ChartBuilder kBuildRadar3dChart{
    .name = "build_radar3d_chart",
    .needs = "give axis names in `axes` (or `labels`) and `series` with one row per sheet",
    .size = kScene3dSize,
    .help = &kRadar3dChartHelp,
};

// Here x and y count among the needed inputs, whereas the scatter's text calls them optional.
constexpr ChartBuilder kBuildBubble3dChart{
    .name = "build_bubble3d_chart",
    .needs = "give `x`, `y`, `z` and the bubble sizes in `size` (or `sizes`)",
    .size = kScene3dSize,
    .help = &kBubble3dChartHelp,
};

// Only the heights are needed, as for the bars: one height makes one stem with its dot.
constexpr ChartBuilder kBuildLollipop3dChart{
    .name = "build_lollipop3d_chart",
    .needs = "give heights in `values` (or `z`), with `x` and `y` optional",
    .size = kScene3dSize,
    .help = &kLollipop3dChartHelp,
};

// Samples come as one flat list with `categories` running beside it: values 1, 2, 3 with
// categories a, a, b form one group of two samples and one of one.
constexpr ChartBuilder kBuildKde3dChart{
    .name = "build_kde3d_chart",
    .needs = "give the samples in `values` (grouped by `categories`)",
    .size = kScene3dSize,
    .help = &kKde3dChartHelp,
};

// The group of a sample is part of the needed input here, since it decides which ridge the sample
// belongs to.
constexpr ChartBuilder kBuildRidgeline3dChart{
    .name = "build_ridgeline3d_chart",
    .needs = "give the samples in `values` with their group in `categories` (or `labels`)",
    .size = kScene3dSize,
    .help = &kRidgeline3dChartHelp,
};

// Takes the page for charts of shares, 700 by 560. Its height is read from the common scene size,
// so changing that height carries over, while the width 700 stays separate.
constexpr ChartBuilder kBuildPie3dChart{
    .name = "build_pie3d_chart",
    .needs = "give `labels` and `values`",
    .size = kShareScene3dSize,
    .help = &kPie3dChartHelp,
};

// Grouping is by a list parallel to the samples, as for the density surface, but `labels` is
// accepted as a second name for it.
constexpr ChartBuilder kBuildViolin3dChart{
    .name = "build_violin3d_chart",
    .needs = "give the samples in `values` (grouped by `categories` or `labels`)",
    .size = kScene3dSize,
    .help = &kViolin3dChartHelp,
};

// `labels` can serve both directions. A square matrix with the same names on both sides needs no
// other names, while a matrix of two rows and three columns can take two `categories` for the rows
// and three `labels` for the columns.
constexpr ChartBuilder kBuildHeatmap3dChart{
    .name = "build_heatmap3d_chart",
    .needs = "give row names in `labels` (or `categories`), column names in `x_labels` (else `labels`) and `matrix` (or `series`) with one row per name",
    .size = kScene3dSize,
    .help = &kHeatmap3dChartHelp,
};

// The text offers no alternative names: a candle needs its label and the four prices together.
constexpr ChartBuilder kBuildCandlestick3dChart{
    .name = "build_candlestick3d_chart",
    .needs = "give `labels` with `open`, `high`, `low` and `close`",
    .size = kScene3dSize,
    .help = &kCandlestick3dChartHelp,
};

// `start` and `end` are the two ends of a dumbbell, one pair per label.
constexpr ChartBuilder kBuildDumbbell3dChart{
    .name = "build_dumbbell3d_chart",
    .needs = "give `labels` with `start` and `end`",
    .size = kScene3dSize,
    .help = &kDumbbell3dChartHelp,
};

// Shares both the `needs` text and the 700 wide page with the pie.
constexpr ChartBuilder kBuildFunnel3dChart{
    .name = "build_funnel3d_chart",
    .needs = "give `labels` and `values`",
    .size = kShareScene3dSize,
    .help = &kFunnel3dChartHelp,
};

// `parents` is needed and not optional because it is what holds the hierarchy; labels and values
// alone would describe a flat list. The page is the narrower one for shares.
constexpr ChartBuilder kBuildSunburst3dChart{
    .name = "build_sunburst3d_chart",
    .needs = "give `labels`, `parents` (\"\" for a root) and `values`",
    .size = kShareScene3dSize,
    .help = &kSunburst3dChartHelp,
};

// Two forms of input are named: `series` for several layers, or plain `values`, which describe a
// stack of a single layer.
constexpr ChartBuilder kBuildStackedBar3dChart{
    .name = "build_stacked_bar3d_chart",
    .needs = "give `labels` and `series` with one row per layer, or `labels` and `values`",
    .size = kScene3dSize,
    .help = &kStackedBar3dChartHelp,
};

// Builders and window kinds are separate lists, not pairs: there are 16 builders and 18 kinds, and
// the bubble builder has no kind. The seaborn kinds 43 to 45 use the same paint and hit functions
// as kinds 3 to 5, so a change to one of those functions shows in both groups.
constexpr FamilyDescriptor kCharts3dFamily{
    .name = "charts_3d",
    .builders = kBuilders,
    .window_3d = kWindowKinds,
};

}  // namespace zq::plot
