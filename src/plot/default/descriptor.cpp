/*
 * Constant tables describe the default charts to the rest of the program: the builders that can be
 * called by name, their help, and the 2D kinds of the native window. Parameter tables feed help
 * records, builders point to those records, and the family at the end gathers the builders and the
 * window kinds. The window rows hold pointers to paint and SVG functions declared in the two
 * included headers, so they link this data to the drawing code. Nothing is computed at run time,
 * and the tables are filled before any dynamic initialisation.
 */
#include "plot/default/descriptor.hpp"

#include "plot/default/fast_svg.hpp"
#include "plot/default/native_painters.hpp"

namespace zq::plot {

namespace {

// Rows are name, type and description, all text, so the compiler cannot catch swapped columns. The
// colour 0x6366F1 given here is the same number as the 6514417 in the signature of `plot`.
constexpr HelpParam kBarChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Bar values"},
    {"color_hex", "int", "Fill color 0xRRGGBB (default: 0x6366F1)"},
    {"orientation", "str", "\"v\" vertical, \"h\" horizontal (default: \"v\")"},
    {"show_text", "bool", "Overlay value labels (default: False)"},
    {"color_groups", "list[str] | None", "Group names for palette coloring"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"gridlines", "bool", "Horizontal gridlines (default: True)"},
    {"sort_order", "str", "\"asc\", \"desc\", or \"\""},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"legend_position", "str", "\"right\", \"bottom\", \"top\""},
    {"palette", "list[int] | None", "Custom hex palette"},
    {"background", "str | None", "Background color"},
    {"no_x_axis", "bool", "Hide X axis (default: False)"},
    {"no_y_axis", "bool", "Hide Y axis (default: False)"},
};
// The signature is cut short with "...", so the parameter table is the place where the remaining
// keywords are listed. A new keyword needs its row there even if the signature stays as it is.
constexpr BuilderHelp kBarChartHelp{
    .description = "Vertical or horizontal bar chart.",
    .params = kBarChartParams,
    .signature = "build_bar_chart(title, labels, values, *, color_hex=0x6366F1, orientation=\"v\", ...) -> Chart",
    .example = "import zavaroza as zq\nchart = zq.build_bar_chart(\"Monthly Sales\", labels=[\"Jan\",\"Feb\",\"Mar\"], values=[4200.0,5100.0,4800.0], y_label=\"Revenue ($)\", show_text=True)",
};

// There is no orientation row here, unlike in the table of the bar chart, because the bars of this
// builder lie flat by definition.
constexpr HelpParam kHbarParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"color_hex", "int", "Fill color 0xRRGGBB (default: 0x6366F1)"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
    {"background", "str | None", "Background color"},
};
constexpr BuilderHelp kHbarHelp{
    .description = "Horizontal bar chart with categories down the side.",
    .params = kHbarParams,
    .signature = "build_hbar(title, labels, values, *, color_hex=0x6366F1, ...) -> Chart",
    .example = "chart = zq.build_hbar(\"Languages\", labels=[\"Rust\",\"C++\",\"Go\"], values=[88.0,75.0,64.0])",
};

// `values` pairs with `labels` by position, so the sample call gives three of each.
constexpr HelpParam kLineChartParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Category labels"},
    {"values", "list[float]", "Values, one per label"},
    {"show_points", "bool", "Mark every point (default: True)"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
    {"background", "str | None", "Background color"},
    {"theme", "str | None", "Theme preset name"},
};
constexpr BuilderHelp kLineChartHelp{
    .description = "Line chart of one series over its labels.",
    .params = kLineChartParams,
    .signature = "build_line_chart(title, labels, values, *, show_points=True, ...) -> Chart",
    .example = "chart = zq.build_line_chart(\"Visitors\", labels=[\"Mon\",\"Tue\",\"Wed\"], values=[120.0,180.0,150.0])",
};

// The pointers refer to objects defined further down, which works because the header declares them
// extern. A builder left out of this array is not part of the family, even if it is defined and
// declared.
constexpr const ChartBuilder* kBuilders[] = {&kBuildHtmlChart, &kBuildBarChart, &kBuildHbar, &kBuildLineChart,
                                             &kPlotFunction};

// The window's line, scatter and bar kinds, and their seaborn twins: the same
// painters and renderers under other names and colours.
constexpr WindowKind2d kWindowKinds[] = {
    {"default", 0, "line", line_paint_native, line_render_svg_fast, 0x50c878},
    {"default", 1, "scatter", scatter_paint_native, scatter_render_svg_fast, 0xf39c12},
    {"default", 2, "bar", bar_paint_native, bar_render_svg_fast, 0x4a90e2},
    {"seaborn", 40, "seaborn_line", line_paint_native, line_render_svg_fast, 0x6366f1},
    {"seaborn", 41, "seaborn_scatter", scatter_paint_native, scatter_render_svg_fast, 0x10b981},
    {"seaborn", 42, "seaborn_bar", bar_paint_native, bar_render_svg_fast, 0xf43f5e},
};

}  // namespace

// Its lean page always has the same size; it reads none from the call.
constexpr ChartBuilder kBuildHtmlChart{
    .name = "build_html_chart",
    .needs = "give `labels` and `values`",
};

// Designated initialisers must follow the order in which ChartBuilder declares its members, so
// these lines cannot be rearranged freely. The size repeats the 900 and 480 that the help table
// states as text; change both together.
constexpr ChartBuilder kBuildBarChart{
    .name = "build_bar_chart",
    .needs = "give `labels` and `values`",
    .size = {900, 480},
    .help = &kBarChartHelp,
};

// A builder entry of its own, with its own help and size, so edits to the bar chart's entry do not
// reach it.
constexpr ChartBuilder kBuildHbar{
    .name = "build_hbar",
    .needs = "give `labels` and `values`",
    .size = {900, 500},
    .help = &kHbarHelp,
};

// Here too the size matches the width and height written in the help table, and the two have to be
// kept in step by hand.
constexpr ChartBuilder kBuildLineChart{
    .name = "build_line_chart",
    .needs = "give `labels` and `values`",
    .size = {900, 480},
    .help = &kLineChartHelp,
};

// A quick line or scatter chart from bare numbers, with its own keywords.
constexpr ChartBuilder kPlotFunction{
    .name = "plot",
    .size = {900, 480},
    .signature = "(x, y=None, *, title=\"\", kind=\"line\", color_hex=6514417, width=900, height=480, x_label=\"\", "
                 "y_label=\"\", gridlines=False, palette=None, background=None, show_points=True)",
};

// The window kinds include the rows marked "seaborn", so those twins are registered through this
// family although its name is "default". They have no builder of their own in the array above.
constexpr FamilyDescriptor kDefaultChartsFamily{
    .name = "default",
    .builders = kBuilders,
    .window_2d = kWindowKinds,
};

}  // namespace zq::plot
