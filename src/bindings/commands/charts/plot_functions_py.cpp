// Python entries of the plot module's functions that are not chart builders:
// `plot`, `set_bg`, `facet`, `build_slideshow`, the export and display
// functions and `build_hover_json`.
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bindings/commands/charts/basic_charts.hpp"
#include "bindings/commands/charts/builder_inputs_py.hpp"
#include "bindings/commands/charts/composition.hpp"
#include "bindings/commands/charts/data_containers_py.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/hover_json_command.hpp"
#include "html/page_inspection.hpp"
#include "bindings/commands/charts/missing_numbers_py.hpp"
#include "bindings/commands/charts/plot_command.hpp"
#include "bindings/python/call.hpp"
#include "bindings/python/class_builder.hpp"
#include "bindings/python/file_save.hpp"
#include "bindings/python/ref.hpp"
#include "core/text/json/writer.hpp"
#include "html/escape.hpp"
#include "html/page.hpp"
#include "html/svg_export.hpp"
#include "core/sys/allocation_failure.hpp"
#include "lib/chart.hpp"
#include "lib/chart_drawing.hpp"
#include "lib/f64_list.hpp"
#include "lib/global_config.hpp"
#include "lib/notebook_display.hpp"
#include "lib/png_export.hpp"
#include "plot/default/scatter.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "telemetry/usage_event.hpp"

namespace zq::charts {

namespace {

using py::Call;
using py::Ref;

double elapsed_ms(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A CSS value from the caller may not end the rule or the style element.
void css_checked(std::string_view name, std::string_view value) {
  if (!html::css_value_is_safe(value))
    py::raise_value_error("argument '" + std::string(name) + "': a CSS value may not contain '<', '>', '{', '}' or ';'");
}

std::vector<uint32_t> to_u32_list(PyObject* o) { return py::convert_items<uint32_t>(o, py::to_u32); }

// The pages of a sequence of Chart objects, copied in order.
std::vector<std::string> chart_pages(PyObject* o) {
  return py::convert_items<std::string>(o, [](PyObject* item) {
    const lib::ChartRecord& r = lib::chart_record(item);
    py::ReadBorrow borrow(item);
    return std::string(r.html());
  });
}

// The page of the `chart` argument (a copy).
std::string chart_page(Call& call) {
  return call.convert("chart", [](PyObject* o) {
    const lib::ChartRecord& r = lib::chart_record(o);
    py::ReadBorrow borrow(o);
    return std::string(r.html());
  });
}

std::string export_input(const std::string& page) {
  std::string in;
  in.reserve(page.size() + page.size() / 16 + 16);
  json::Writer w(in);
  w.begin_object();
  w.key("html");
  w.string(page);
  w.end_object();
  return in;
}

// Replaces the extension of the last path component by "png" (a component
// whose only dot leads it has none).
std::string png_target_path(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  std::string out(path);
  if (dot != std::string_view::npos && dot > start) out.resize(dot);
  out.append(".png");
  return out;
}

}  // namespace

PyObject* set_bg_body(Call& call) {
  std::string page;
  PyObject* html_arg = call.arg("html");
  if (PyObject_TypeCheck(html_arg, py::type_object("Chart"))) {
    const lib::ChartRecord& r = lib::chart_record(html_arg);
    py::ReadBorrow borrow(html_arg);
    page = std::string(r.html());
  } else {
    page = std::string(py::to_text(html_arg));
  }
  const std::optional<std::string_view> color = call.opt_text("color");
  if (color && !color->empty()) {
    css_checked("color", *color);
    page = html::page_set_background(std::move(page), color);
  }
  PyObject* chart = lib::chart_into_py(lib::apply_global_config(std::move(page)));
  // A chart waiting to be shown is shown with its new background instead.
  if (PyObject_TypeCheck(html_arg, py::type_object("Chart"))) {
    lib::chart_restyled(html_arg, chart);
    return chart;
  }
  return lib::finished_chart(chart);
}

// A `plot` page as it was drawn: the record of its points and options and
// the settings of the call, so that the page can be drawn again under a
// margin (the one change of the view its line and SVG scatter renderers draw).
class PlotRecipe final : public lib::ChartRecipe {
 public:
  PlotRecipe(PlotRecord record, uint32_t background, lib::ChartSettings settings)
      : record_(std::move(record)), background_(background), settings_(std::move(settings)) {}

  std::string draw(const lib::ChartView& view) const override {
    // The view is the record's for the call only (calls come one at a
    // time, under the interpreter lock).
    const lib::SettingsScope settings(settings_);
    struct ViewFor {
      All& o;
      ViewFor(All& options, const lib::ChartView& v) : o(options) { o.view = v; }
      ~ViewFor() { o.view = lib::ChartView{}; }
    } view_for(record_.options, view);
    const plot::PageBackgroundScope page_background(background_);
    return lib::apply_chart_settings(plot_record_page(record_), settings_, drew_value_labels() || drew_corner_radius());
  }
  bool draws(lib::ViewChange change) const override {
    if (change != lib::ViewChange::Margin) return false;
    if (record_.chart == PlotChart::Line) return true;
    const All& o = record_.options;
    return std::min(o.data.x_values ? o.data.x_values->size() : 0, o.data.y_values ? o.data.y_values->size() : 0) <=
           plot::kScatterSvgLimit;
  }
  bool drew_value_labels() const override { return settings_.value_labels(); }
  bool drew_corner_radius() const override { return settings_.bar_corner_radius.has_value(); }
  bool drew_legend() const override { return false; }

 private:
  mutable PlotRecord record_;
  uint32_t background_;
  lib::ChartSettings settings_;
};

PyObject* plot_body(Call& call) {
  const auto start = std::chrono::steady_clock::now();
  PyObject* x = call.arg("x");
  PyObject* y = call.object("y");
  PlotInput in;
  in.title = std::string(call.text("title"));
  in.kind = std::string(call.text("kind"));
  in.color_hex = call.u32("color_hex");
  // Sizes as every builder takes them (900.0 too), refused in their words.
  in.width = pixel_argument(call, "width");
  require_positive_pixels("plot", "width", *in.width);
  in.height = pixel_argument(call, "height");
  require_positive_pixels("plot", "height", *in.height);
  in.x_label = std::string(call.text("x_label"));
  in.y_label = std::string(call.text("y_label"));
  const bool gridlines = call.flag("gridlines");
  std::optional<std::vector<uint32_t>> palette;
  if (call.present("palette")) palette = call.convert("palette", to_u32_list);
  const std::optional<std::string_view> background = call.opt_text("background");
  const bool show_points = call.flag("show_points");
  if (background) css_checked("background", *background);

  lib::PlotStyle style = lib::plot_style_defaults(background, palette ? &*palette : nullptr, gridlines);
  in.gridlines = style.gridlines;
  in.background = std::move(style.background);
  if (!style.palette.empty()) in.palette = std::move(style.palette);

  // A table of two or more columns draws its first column against its second:
  // a pandas, polars or pyarrow table, or any object with `columns` (names)
  // and subscription by name.
  std::optional<TableColumns> table = table_columns(x);
  if (!table) {
    Ref columns = Ref::steal(PyObject_GetAttrString(x, "columns"));
    if (!columns) {
      PyErr_Clear();
    } else {
      table.emplace();
      table->names = py::convert_items<std::string>(columns.get(), py::to_owned_text);
      for (size_t c = 0; c < table->names.size() && c < 2; ++c) {
        Ref key = Ref::steal(py::new_text(table->names[c]));
        table->columns.push_back(Ref::steal(py::check(PyObject_GetItem(x, key.get()))));
      }
    }
  }
  if (table && table->columns.size() < 2) table.reset();
  size_t count = 0;
  if (table) {
    auto column = [&](size_t c) {
      const std::string& name = table->names[c];
      std::vector<double> v = lib::extract_f64_list(table->columns[c].get(), name);
      require_finite(v, name);
      return v;
    };
    in.x = column(0);
    in.y = column(1);
    in.kind = "scatter";
    if (in.title->empty()) *in.title = table->names[0] + " vs " + table->names[1];
  } else {
    in.x = lib::extract_f64_list(x, "x");
    require_finite(*in.x, "x");
    if (y) {
      in.y = lib::extract_f64_list(y, "y");
      require_finite(*in.y, "y");
    }
    in.show_points = show_points;
    count = in.x->size();
  }
  // The record goes to the command as is: the page is the one the options
  // text would give, without writing and re-reading every number.
  const plot::PageBackgroundScope page_background(background_colour_of(in.background));
  const size_t points = in.x ? in.x->size() : 0;
  const uint32_t page_colour = background_colour_of(in.background);
  PlotRecord rec = plot_record(std::move(in));
  std::string page = naming_allocations([&] { return std::to_string(points) + " points"; },
                                        [&] { return plot_record_page(rec); });
  if (page.empty()) py::raise_value_error("plot has nothing to draw: " + plot_nothing_to_draw(rec));
  PyObject* chart = lib::finished_chart_into_py(std::move(page));
  lib::chart_record(chart).drawing = lib::ChartDrawing::built(
      std::make_shared<PlotRecipe>(std::move(rec), page_colour, lib::global_chart_config().snapshot()));
  lib::finished_chart(chart);
  telemetry::TelemetryEvent event = telemetry::telemetry_event_new("plot", elapsed_ms(start));
  if (!table) {
    event.data_count = count;
    event.data_size_mb = 0.0;
  }
  telemetry::record_usage_event(std::move(event));
  return chart;
}

PyObject* facet_body(Call& call) {
  const std::vector<std::string> pages = call.convert("charts", chart_pages);
  FacetLayout layout;
  layout.cols = call.u64("cols");
  layout.gap = call.i32("gap");
  const std::optional<std::string_view> bg = call.opt_text("bg");
  layout.cell_height = call.i32("cell_height");
  if (bg) {
    css_checked("bg", *bg);
    layout.background = *bg;
  }
  PyObject* chart = lib::chart_into_py(lib::apply_global_config(facet_page(pages, layout)));
  // The charts are shown inside the facet, not once more on their own.
  lib::charts_composed(call.arg("charts"));
  return lib::finished_chart(chart);
}

constexpr std::string_view kSlideshowDoc =
    "build_slideshow(charts, interval_ms=2500, title='', width=900, height=520) -> Chart\n"
    "\n"
    "Slideshow that cycles through multiple charts.\n"
    "\n"
    "Parameters\n"
    "----------\n"
    "charts : list[Chart]\n"
    "    Chart objects to cycle through.\n"
    "interval_ms : int, optional\n"
    "    Milliseconds between slides. Default 2500.\n"
    "title : str, optional\n"
    "    Slideshow title. Default ''.\n"
    "width : int, optional\n"
    "    Chart width in pixels. Default 900.\n"
    "height : int, optional\n"
    "    Chart height in pixels. Default 520.";

PyObject* build_slideshow_body(Call& call) {
  const std::vector<std::string> pages = call.convert("charts", chart_pages);
  std::string options;
  json::Writer w(options);
  w.begin_object();
  w.key("charts");
  w.begin_array();
  for (const auto& p : pages) w.string(p);
  w.end_array();
  w.key("height");
  const uint32_t interval = call.u32("interval_ms");
  const std::string_view title = call.text("title");
  const int32_t width = call.i32("width");
  w.integer(call.i32("height"));
  w.key("interval_ms");
  w.uinteger(interval);
  w.key("title");
  w.string(title);
  w.key("width");
  w.integer(width);
  w.end_object();
  PyObject* chart = lib::chart_into_py(lib::apply_global_config(build_slideshow_impl(options)), kSlideshowDoc);
  lib::charts_composed(call.arg("charts"));
  return lib::finished_chart(chart);
}

PyObject* show_body(Call& call) {
  PyObject* chart = call.convert("chart", [](PyObject* o) {
    (void)lib::chart_record(o);
    return o;
  });
  lib::chart_shown(chart);
  lib::ipython_display_chart(chart);
  return py::none();
}

PyObject* savefig_body(Call& call) {
  const std::string page = chart_page(call);
  const std::string path(call.path_text("path"));
  py::save_file_whole(path, page);
  return py::none();
}

namespace {

// The chart's picture as a document of its own, or the reason there is none
// as a ValueError (a 3D chart, an empty grid, a page without SVG).
std::string exported_svg(Call& call) {
  html::SvgExport e = html::standalone_svg(chart_page(call));
  if (!e.refusal.empty()) py::raise_value_error(e.refusal);
  return std::move(e.svg);
}

}  // namespace

PyObject* export_svg_body(Call& call) { return py::new_text(exported_svg(call)); }
PyObject* export_data_url_body(Call& call) {
  return py::new_text("data:image/svg+xml;base64," + base64_encode(exported_svg(call)));
}
PyObject* chart_info_body(Call& call) { return py::new_text(chart_info_impl(export_input(chart_page(call)))); }

// A real PNG, rasterised by cairosvg as Chart.export_png does, at the path
// given with its extension made ".png"; never an SVG under a PNG name.
PyObject* export_png_body(Call& call) {
  const std::string svg = exported_svg(call);
  const std::string path(call.path_text("path"));
  lib::export_png_file(svg, png_target_path(path), 2.0);
  return py::none();
}

namespace {

std::vector<std::string> to_text_list(PyObject* o) { return py::convert_items<std::string>(o, py::to_owned_text); }

std::vector<std::optional<std::string>> to_opt_text_list(PyObject* o) {
  return py::convert_items<std::optional<std::string>>(o, [](PyObject* item) {
    return item == Py_None ? std::optional<std::string>() : std::optional<std::string>(py::to_owned_text(item));
  });
}

using Rows = std::vector<std::pair<std::string, std::string>>;

std::vector<Rows> to_descriptions(PyObject* o) {
  return py::convert_items<Rows>(o, [](PyObject* entry) {
    return py::convert_items<std::pair<std::string, std::string>>(entry, [](PyObject* pair) {
      PyObject* t = py::to_tuple(pair);
      const Py_ssize_t len = PyTuple_GET_SIZE(t);
      if (len != 2) {
        // Not a type error: passes without the argument name.
        py::raise_value_error("expected tuple of length 2, but got tuple of length " + std::to_string(len));
      }
      return std::pair(py::to_owned_text(PyTuple_GET_ITEM(t, 0)), py::to_owned_text(PyTuple_GET_ITEM(t, 1)));
    });
  });
}

}  // namespace

PyObject* build_hover_json_body(Call& call) {
  const std::vector<std::string> labels = call.convert("labels", to_text_list);
  std::optional<std::vector<std::optional<std::string>>> images;
  if (call.present("images")) images = call.convert("images", to_opt_text_list);
  std::optional<std::vector<Rows>> descriptions;
  if (call.present("descriptions")) descriptions = call.convert("descriptions", to_descriptions);
  std::string in;
  json::Writer w(in);
  w.begin_object();
  w.key("descriptions");
  if (!descriptions) {
    w.null();
  } else {
    w.begin_array();
    for (const Rows& rows : *descriptions) {
      w.begin_array();
      for (const auto& [k, v] : rows) {
        w.begin_array();
        w.string(k);
        w.string(v);
        w.end_array();
      }
      w.end_array();
    }
    w.end_array();
  }
  w.key("images");
  if (!images) {
    w.null();
  } else {
    w.begin_array();
    for (const auto& im : *images) {
      if (im) w.string(*im);
      else w.null();
    }
    w.end_array();
  }
  w.key("labels");
  w.begin_array();
  for (const auto& l : labels) w.string(l);
  w.end_array();
  w.end_object();
  return py::new_text(build_hover_json_impl(in));
}

}  // namespace zq::charts
