#include "lib/chart.hpp"

#include "bindings/python/file_save.hpp"
#include "bindings/python/ref.hpp"
#include "html/svg_export.hpp"
#include "html/chart_diff.hpp"
#include "core/text/number_text.hpp"
#include "lib/chart_blocks.hpp"
#include "lib/chart_drawing.hpp"
#include "lib/global_config.hpp"
#include "lib/known_pages.hpp"
#include "lib/chart_page.hpp"
#include "lib/notebook_display.hpp"
#include "lib/notebook_frame.hpp"
#include "html/escape.hpp"
#include "html/page.hpp"
#include "html/page_edits.hpp"
#include "lib/page_scripts.hpp"
#include "lib/png_export.hpp"
#include "plot/chart_methods/corner_radius.hpp"
#include "plot/chart_methods/legend.hpp"
#include "plot/chart_methods/value_labels.hpp"

#include <algorithm>
#include <cmath>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/random.h>
#include <vector>
#include <memory>

namespace zq::lib {

using py::Call;
using py::Convention;
using py::Ref;

std::string_view ChartRecord::html() const {
  if (!str_) return text_;
  return {reinterpret_cast<const char*>(PyUnicode_1BYTE_DATA(str_.get())),
          static_cast<size_t>(PyUnicode_GET_LENGTH(str_.get()))};
}

PyObject* ChartRecord::html_str() const {
  if (str_) return Py_NewRef(str_.get());
  return py::new_text(text_);
}

void ChartRecord::set_html(std::string page) {
  text_ = std::move(page);
  str_ = py::Ref();
}

void ChartRecord::set_html(py::Ref ascii_str) {
  text_ = std::string();
  str_ = std::move(ascii_str);
}

PyObject* chart_into_py(std::string html, std::string_view doc) {
  auto record = std::make_unique<ChartRecord>();
  record->set_html(std::move(html));
  record->doc = doc;
  return py::new_instance(py::type_object("Chart"), std::move(record));
}

PyObject* chart_into_py(html::PageText page, std::string_view doc) {
  // Pages in one text keep it; a page in pieces goes into its str at once.
  constexpr size_t kLarge = size_t{1} << 20;
  if (page.in_one_piece() || page.size() < kLarge) return chart_into_py(std::move(page).join(), doc);
  auto record = std::make_unique<ChartRecord>();
  record->doc = doc;
  if (std::optional<py::Ref> str = py::new_ascii_text(page)) record->set_html(std::move(*str));
  else record->set_html(std::move(page).join());
  return py::new_instance(py::type_object("Chart"), std::move(record));
}

ChartRecord& chart_record(PyObject* obj) { return py::record_as<ChartRecord>(obj, "Chart"); }

PyObject* finished_chart_into_py(std::string page) {
  const ChartSettings settings = global_chart_config().snapshot();
  const bool drawn = settings.value_labels() || settings.bar_corner_radius;
  page = drawn ? apply_chart_settings(std::move(page), settings, true)
               : apply_global_settings(std::move(page), global_chart_config());
  PyObject* chart = chart_into_py(std::move(page));
  chart_record(chart).drawing = ChartDrawing::finished(settings.value_labels(), settings.bar_corner_radius.has_value());
  return chart;
}

namespace {
std::string chart_repr(std::string_view page) { return "ZavaRoza.Chart(" + std::to_string(page.size()) + " bytes)"; }
}  // namespace

std::optional<std::string> radius_setting(PyObject* o) {
  if (o == nullptr || o == Py_None) return std::nullopt;
  try {
    return std::to_string(py::to_i32(o));
  } catch (const py::ErrorAlreadySet&) {
    PyErr_Clear();
  }
  if (!PyUnicode_Check(o)) {
    double v = PyFloat_AsDouble(o);
    if (!(v == -1.0 && PyErr_Occurred())) return text::plain_decimal(v);
    PyErr_Clear();
    return std::nullopt;
  }
  return std::string(py::to_text(o));
}

namespace {

// The page as text handed out: a builder's page is known from then on, so
// that a Chart made from the text (a copy, an unpickled chart, `Chart(html)`)
// is drawn from the same drawing.
PyObject* page_text_out(const ChartRecord& r) {
  if ((r.drawing || r.drawn_at_load) && !r.page_known) {
    remember_page(r.html(), {r.drawing, r.drawn_at_load});
    r.page_known = true;
  }
  return r.html_str();
}

// A page handed in: where it came from when this process made it.
void adopt_known_drawing(ChartRecord& r) {
  PageOrigin origin = origin_of_page(r.html());
  r.drawing = std::move(origin.drawing);
  r.drawn_at_load = std::move(origin.drawn_at_load);
  r.page_known = r.drawing || r.drawn_at_load;
}

PyObject* construct(PyTypeObject* type, Call& call) {
  auto record = std::make_unique<ChartRecord>();
  if (call.arg("html") != nullptr) {
    record->set_html(std::string(call.convert("html", py::to_text)));
    adopt_known_drawing(*record);
  }
  return py::new_instance(type, std::move(record));
}

const ChartRecord& self_record(Call& call) { return chart_record(call.self()); }

PyObject* doc(Call& call) {
  py::ReadBorrow borrow(call.self());
  return py::new_text(self_record(call).doc);
}

// IPython's display machinery asks for the frame whenever it shows a chart
// (a cell's result, `display`, a display handle's update): the chart then
// needs no display of its own at the cell's end. There is deliberately no
// `_ipython_display_`: IPython hands that method neither the display id nor
// the update flag, so display handles could not replace a chart's output.
PyObject* repr_html(Call& call) {
  py::ReadBorrow borrow(call.self());
  chart_shown(call.self());
  return notebook_iframe_text(self_record(call));
}

// The display bundle, which IPython asks for before `_repr_html_`: the live
// page and its picture in "text/html", the repr in "text/plain". IPython
// itself keeps only the types `include` and `exclude` let through.
PyObject* repr_mimebundle(Call& call) {
  py::ReadBorrow borrow(call.self());
  chart_shown(call.self());
  return display_bundle(self_record(call), call.object("include"), call.object("exclude"));
}

PyObject* show(Call& call) {
  py::ReadBorrow borrow(call.self());
  chart_shown(call.self());
  ipython_display_chart(call.self());
  return py::none();
}

PyObject* save(Call& call) {
  py::ReadBorrow borrow(call.self());
  py::save_file_whole(call.path_text("path"), self_record(call).html());
  return py::none();
}

PyObject* to_svg(Call& call) {
  py::ReadBorrow borrow(call.self());
  std::string svg;
  switch (extract_svg(self_record(call).html(), svg)) {
    case SvgCut::NoSvg: py::raise_value_error("No SVG in chart");
    case SvgCut::Malformed: py::raise_value_error("Malformed SVG");
    case SvgCut::Ok: break;
  }
  // Whatever a page holds, the SVG handed out is well-formed XML.
  return py::new_text(html::xml_allowed_text(svg));
}

PyObject* getstate(Call& call) {
  py::ReadBorrow borrow(call.self());
  return page_text_out(self_record(call));
}

PyObject* setstate(Call& call) {
  std::string_view state = call.text("state");
  py::WriteBorrow borrow(call.self());
  ChartRecord& r = chart_record(call.self());
  r.set_html(std::string(state));
  // Another page, its picture not made yet: drawn from its own drawing
  // where this process made it (a copy), else from nothing kept.
  r.picture.reset();
  adopt_known_drawing(r);
  return py::none();
}

PyObject* html_property(PyObject* self) {
  py::ReadBorrow borrow(self);
  return page_text_out(chart_record(self));
}
PyObject* str_slot(PyObject* self) { return html_property(self); }
PyObject* repr_slot(PyObject* self) {
  py::ReadBorrow borrow(self);
  return py::new_text(chart_repr(chart_record(self).html()));
}
Py_ssize_t length_slot(PyObject* self) {
  py::ReadBorrow borrow(self);
  return static_cast<Py_ssize_t>(chart_record(self).html().size());
}
bool truth_slot(PyObject* self) {
  py::ReadBorrow borrow(self);
  return !chart_record(self).html().empty();
}


// ---- restyling, script and export methods ----

PyObject* derived(const ChartRecord& source, std::string page) { return chart_into_py(std::move(page), source.doc); }

// CSS values a caller hands in must not end the rule or the style element.
std::string_view css_checked(std::string_view name, std::string_view value) {
  if (!html::css_value_is_safe(value))
    py::raise_value_error("argument '" + std::string(name) + "': a CSS value may not contain '<', '>', '{', '}' or ';'");
  return value;
}

// A new Chart whose page is the receiver's with `edit` made to it. A
// builder's chart keeps the edit with its drawing, to be made again on
// every page drawn anew.
PyObject* edited(Call& call, PageEdit edit) {
  py::ReadBorrow borrow(call.self());
  const ChartRecord& r = self_record(call);
  PyObject* out = derived(r, edit(r.html()));
  if (r.drawing) chart_record(out).drawing = r.drawing->with_edit(std::move(edit));
  chart_record(out).drawn_at_load = r.drawn_at_load;
  chart_restyled(call.self(), out);
  return out;
}

bool has_drawing(Call& call);

// The same for an edit whose script changes the drawing when the page
// loads: without a drawing kept to draw the change itself, the page is one
// no picture of its markup shows.
PyObject* edited_for_load(Call& call, PageEdit edit) {
  const bool drawn = has_drawing(call);
  PyObject* out = edited(call, std::move(edit));
  ChartRecord& r = chart_record(out);
  if (!drawn && !r.drawn_at_load) r.drawn_at_load = std::make_shared<const char>(0);
  return out;
}

// A new Chart of the receiver's drawing changed by `change` and drawn anew
// (the page with every edit made again).
template <class F>
PyObject* redrawn(Call& call, F&& change) {
  py::ReadBorrow borrow(call.self());
  const ChartRecord& r = self_record(call);
  auto d = std::make_shared<ChartDrawing>(*r.drawing);
  change(*d);
  PyObject* out = derived(r, d->page());
  chart_record(out).drawing = std::move(d);
  chart_restyled(call.self(), out);
  return out;
}

// The edit a builder's chart makes once, at the first call of its kind
// (`done` marks the kind in its drawing); a page with the kind made already
// comes back as it is.
PyObject* edited_once(Call& call, bool ChartDrawing::*done, PageEdit edit) {
  py::ReadBorrow borrow(call.self());
  const ChartRecord& r = self_record(call);
  std::shared_ptr<ChartDrawing> d = std::make_shared<ChartDrawing>(*r.drawing);
  std::string page(r.html());
  if (!((*d).*done)) {
    (*d).*done = true;
    page = edit(page);
    d->edits.push_back(std::make_shared<const PageEdit>(std::move(edit)));
  }
  PyObject* out = derived(r, std::move(page));
  chart_record(out).drawing = std::move(d);
  chart_restyled(call.self(), out);
  return out;
}

// Whether the receiver's family draws this change of its view itself.
bool draws(Call& call, ViewChange change) {
  py::ReadBorrow borrow(call.self());
  const ChartRecord& r = self_record(call);
  return r.drawing && r.drawing->recipe->draws(change);
}

// Whether the receiver is a builder's chart (its drawing kept).
bool has_drawing(Call& call) {
  py::ReadBorrow borrow(call.self());
  return self_record(call).drawing != nullptr;
}

PyObject* style_with(Call& call, std::string_view css) {
  return edited(call, [css = std::string(css)](std::string_view page) { return with_style(page, css); });
}
PyObject* script_with(Call& call, std::string_view js) {
  return edited(call, [js = std::string(js)](std::string_view page) { return with_script(page, js); });
}
PyObject* script_for_load(Call& call, std::string_view js) {
  return edited_for_load(call, [js = std::string(js)](std::string_view page) { return with_script(page, js); });
}

#define ZQ_FIXED_STYLE(fn, css) \
  PyObject* fn(Call& call) { return style_with(call, css); }
ZQ_FIXED_STYLE(no_axes, ".zq-ax-x,.zq-ax-y,.zq-xt,.zq-yt,.zq-xl,.zq-yl{display:none}")
ZQ_FIXED_STYLE(no_x_axis, ".zq-ax-x,.zq-xt,.zq-xl{display:none}")
ZQ_FIXED_STYLE(no_y_axis, ".zq-ax-y,.zq-yt,.zq-yl{display:none}")
ZQ_FIXED_STYLE(show_grid, ".zq-gl{display:block!important;opacity:1!important}")
ZQ_FIXED_STYLE(hide_grid, ".zq-gl{display:none!important}")
ZQ_FIXED_STYLE(no_legend, "g[data-legend]{display:none!important}")
ZQ_FIXED_STYLE(show_legend, "g[data-legend]{display:block!important;visibility:visible!important}")
ZQ_FIXED_STYLE(no_title, ".zq-ttl{display:none!important}")
ZQ_FIXED_STYLE(show_title,
               ".zq-ttl{display:block!important;visibility:visible!important;opacity:1!important;fill:#e2e8f0!"
               "important;paint-order:stroke;stroke:rgba(0,0,0,.6);stroke-width:.6px}")
ZQ_FIXED_STYLE(no_hover,
               "#zq-tip{display:none!important}[data-idx]{pointer-events:none!important}[data-idx]:hover{filter:"
               "none!important}")
ZQ_FIXED_STYLE(responsive, kResponsiveCss)
#undef ZQ_FIXED_STYLE

PyObject* crosshair(Call& call) { return script_with(call, scripts::kCrosshair); }
PyObject* zoom(Call& call) { return script_with(call, scripts::kZoom); }
// The methods that lay bars out again bring the bar layout into the page
// script of a bar page that did not carry it yet.
PyObject* relayout_script_with(Call& call, std::string_view js) {
  return edited_for_load(call, [js = std::string(js)](std::string_view page) {
    return html::page_with_bar_layout(with_script(page, js));
  });
}
PyObject* export_button(Call& call) { return script_with(call, scripts::kExportButton); }

// flip and horizontal: a family that lays its bars across itself draws them so.
PyObject* flip(Call& call) {
  if (!draws(call, ViewChange::Flip)) return relayout_script_with(call, scripts::kFlip);
  return redrawn(call, [](ChartDrawing& d) { d.view.flipped = true; });
}

PyObject* font(Call& call) {
  std::string_view name = call.text("name");
  css_checked("name", name);
  return style_with(call, font_css(name));
}
PyObject* title_size(Call& call) { return style_with(call, title_size_css(call.i32("px"))); }
PyObject* set_font_size(Call& call) { return style_with(call, font_size_css(call.u32("px"))); }
PyObject* scale(Call& call) { return style_with(call, scale_css(call.f64("factor"))); }
PyObject* rotate_labels(Call& call) { return style_with(call, rotate_labels_css(call.i32("angle"))); }
PyObject* set_opacity(Call& call) { return style_with(call, opacity_css(call.f64("value"))); }
PyObject* set_padding(Call& call) { return style_with(call, padding_css(call.i32("px"))); }
PyObject* border_radius(Call& call) { return style_with(call, border_radius_css(call.i32("px"))); }
PyObject* inject_css(Call& call) { return style_with(call, call.text("css")); }
PyObject* inject_js(Call& call) { return script_with(call, call.text("js")); }

std::optional<int32_t> opt_i32(Call& call, std::string_view name) {
  if (!call.present(name)) return std::nullopt;
  return call.convert(name, py::to_i32);
}

PyObject* axis_label_angle(Call& call) {
  std::optional<int32_t> x = opt_i32(call, "x_angle"), y = opt_i32(call, "y_angle");
  return style_with(call, axis_label_angle_css(x, y));
}

PyObject* set_frame(Call& call) {
  std::optional<std::string_view> color = call.opt_text("color");
  if (color && !color->empty()) css_checked("color", *color);
  return style_with(call, frame_css(color));
}

PyObject* set_bg(Call& call) {
  std::optional<std::string_view> given = call.opt_text("color");
  if (given) css_checked("color", *given);
  std::optional<std::string> color = given ? std::optional<std::string>(std::string(*given)) : std::nullopt;
  return edited(call, [color](std::string_view page) {
    return html::page_set_background(std::string(page), color ? std::optional<std::string_view>(*color) : std::nullopt);
  });
}

PyObject* animate(Call& call) {
  int32_t duration = call.i32("duration");
  return edited(call, [duration](std::string_view page) {
    return with_script(with_style(page, animate_css(duration)), scripts::kEntryAnimation);
  });
}

// The share of each slot a margin of px leaves empty between bars.
double margin_gap(int32_t px) { return std::clamp(static_cast<double>(px) / 80.0, 0.0, 0.7); }

PyObject* set_margin(Call& call) {
  int32_t px = call.i32("px");
  if (!draws(call, ViewChange::Margin)) {
    return edited_for_load(call, [px](std::string_view page) {
      return html::page_with_bar_layout(with_script(with_style(page, margin_css(px)), margin_script(px)));
    });
  }
  // The page pads itself; the renderer draws the plot inside the margin and
  // the bars with the gap that goes with it.
  const PageEdit pad = [px](std::string_view page) { return with_style(page, margin_css(px)); };
  return redrawn(call, [&](ChartDrawing& d) {
    if (!d.margin) d.view.margin = px > 0 ? px : 0;
    if (!d.gap) d.view.bar_gap = margin_gap(px);
    d.margin = d.gap = true;
    d.edits.push_back(std::make_shared<const PageEdit>(pad));
  });
}

// The gap share as the page script reads it: 0 to 0.95, NaN as 0.
double gap_share(double ratio) { return std::isnan(ratio) ? 0.0 : std::clamp(ratio, 0.0, 0.95); }

PyObject* bar_gap(Call& call) {
  const double ratio = call.f64("ratio");
  if (!draws(call, ViewChange::Gap)) return relayout_script_with(call, bar_gap_script(ratio));
  return redrawn(call, [&](ChartDrawing& d) {
    if (!d.gap) d.view.bar_gap = gap_share(ratio);
    d.gap = true;
  });
}

PyObject* sort_by(Call& call) {
  const std::string_view order = call.text("order");
  if (!draws(call, ViewChange::Sort)) return relayout_script_with(call, sort_script(order));
  return redrawn(call, [&](ChartDrawing& d) {
    if (!d.sorted) d.view.sort_order = sort_word(order);
    if (d.view.sort_order == "none") d.view.sort_order.clear();
    d.sorted = true;
  });
}

PyObject* corner_radius_bars(Call& call) {
  std::string radius = radius_setting(call.arg("radius")).value_or("0");
  if (!has_drawing(call)) return script_for_load(call, corner_radius_script(radius));
  // Drawn into the page, and handed to the page state so that a later
  // re-layout keeps a share of each bar's side.
  const std::string drawn = radius_text(radius), script = corner_radius_script(radius);
  return edited_once(call, &ChartDrawing::corner_radius, [drawn, script](std::string_view page) {
    return with_script(plot::draw_corner_radius(page, drawn), script);
  });
}

// A sequence of str (a single str refused), or absent.
std::optional<std::vector<std::string>> opt_text_list(Call& call, std::string_view name) {
  if (!call.present(name)) return std::nullopt;
  return call.convert(name, [](PyObject* o) {
    return py::convert_items<std::string>(o, py::to_owned_text);
  });
}

void refuse_overlay(Call& call, bool custom_labels) {
  py::ReadBorrow borrow(call.self());
  const std::string refusal = label_overlay_refusal(self_record(call).html(), custom_labels);
  if (!refusal.empty()) py::raise_value_error(refusal);
}

PyObject* show_labels(Call& call) {
  std::string position(call.text("position"));
  std::optional<std::vector<std::string>> labels = opt_text_list(call, "labels");
  std::optional<std::vector<std::string>> colors = opt_text_list(call, "colors");
  refuse_overlay(call, labels && !labels->empty());
  return edited_for_load(call, [position, labels, colors](std::string_view page) {
    return html::page_with_bar_layout(
        add_label_overlay(page, position, labels ? &*labels : nullptr, colors ? &*colors : nullptr));
  });
}

PyObject* label_position(Call& call) {
  std::string position(call.text("position"));
  refuse_overlay(call, false);
  return edited_for_load(call, [position](std::string_view page) {
    return html::page_with_bar_layout(add_label_overlay(page, position, nullptr, nullptr));
  });
}

PyObject* legend(Call& call) {
  std::string position(call.text("position"));
  const PageEdit scripted = [position](std::string_view page) {
    return html::page_with_bar_layout(add_legend_script(page, position));
  };
  // legend("none") only hides the page's own entries.
  if (position == "none") return edited(call, scripted);
  if (!has_drawing(call)) return edited_for_load(call, scripted);
  // A builder's chart draws its legend; the script wires the entries.
  const std::string side(plot::legend_side_word(position));
  return edited_once(call, &ChartDrawing::legend, [side, scripted](std::string_view page) {
    return scripted(plot::draw_legend(page, side));
  });
}

// The value-label methods: a builder's chart draws its labels into the page
// at the first of them (as the first value-label script that runs decides
// the labels of a page); other pages get the settings and the script.
PyObject* value_labels_with(Call& call, const plot::ValueLabelSettings& settings, std::string_view script) {
  if (!has_drawing(call)) return script_for_load(call, script);
  return edited_once(call, &ChartDrawing::value_labels,
                     [settings](std::string_view page) { return plot::draw_value_labels(page, settings); });
}

PyObject* text_auto(Call& call) {
  TextAutoArgs a;
  PyObject* format = call.object("format");
  if (format == nullptr) {
    a.format = "";
  } else if (PyUnicode_Check(format)) {
    a.format = py::to_text(format);
  } else if (PyBool_Check(format) || py::is_numpy_bool(format)) {
    int truth = py::check_status(PyObject_IsTrue(format));
    if (truth) a.format = "";
  } else {
    a.format = "";
  }
  a.position = call.opt_text("position");
  a.angle = opt_i32(call, "angle");
  a.font_size = opt_i32(call, "font_size");
  a.color = call.opt_text("color");
  plot::ValueLabelSettings s;
  if (a.format) s.format = std::string(*a.format);
  if (a.position) s.position = std::string(*a.position);
  if (a.angle) s.angle = *a.angle;
  if (a.font_size) s.font_size = *a.font_size;
  if (a.color) s.color = std::string(*a.color);
  return value_labels_with(call, s, text_auto_script(a));
}

PyObject* text_position(Call& call) {
  const std::string_view position = call.text("position");
  plot::ValueLabelSettings s;
  s.position = std::string(position);
  return value_labels_with(call, s, text_position_script(position));
}
PyObject* text_angle(Call& call) {
  const int32_t degrees = call.i32("degrees");
  plot::ValueLabelSettings s;
  s.angle = degrees;
  return value_labels_with(call, s, text_angle_script(degrees));
}

PyObject* text_font(Call& call) {
  std::optional<std::string_view> family = call.opt_text("family");
  std::optional<int32_t> size = opt_i32(call, "size");
  std::optional<std::string_view> color = call.opt_text("color");
  plot::ValueLabelSettings s;
  if (family) s.font_family = std::string(*family);
  if (size) s.font_size = *size;
  if (color) s.color = std::string(*color);
  return value_labels_with(call, s, text_font_script(family, size, color));
}

PyObject* uniform_text(Call& call) {
  int32_t min_size = call.i32("min_size");
  std::string_view mode = call.text("mode");
  plot::ValueLabelSettings s;
  s.uniform_min = min_size;
  s.uniform_mode = std::string(mode);
  return value_labels_with(call, s, uniform_text_script(min_size, mode));
}

PyObject* rotate(Call& call) {
  int32_t angle = rotation_angle(call.i32("deg"));
  return edited(call, [angle](std::string_view page) {
    std::string out(page);
    return angle == 0 ? out : html::page_apply_rotation(std::move(out), angle);
  });
}

PyObject* downsample(Call& call) {
  uint64_t n = call.u64("n");
  (void)call.text("method");
  return edited(call, [n](std::string_view page) { return downsample_page(page, n); });
}

PyObject* diff(Call& call) {
  PyObject* other = call.arg("other");
  call.convert("other", [](PyObject* o) { return &chart_record(o); });
  py::ReadBorrow borrow(call.self());
  py::ReadBorrow borrow_other(other);
  return py::new_text(charts::chart_diff_pages(self_record(call).html(), chart_record(other).html()));
}

// A fresh nonce of 128 bits from the operating system, as 32 hex digits.
std::string fresh_nonce() {
  unsigned char bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t r = getrandom(bytes + got, sizeof bytes - got, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      py::raise(PyExc_OSError, "no random source for the nonce");
    }
    got += static_cast<size_t>(r);
  }
  constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

PyObject* csp_safe_method(Call& call) {
  std::string nonce = fresh_nonce();
  return edited(call, [nonce](std::string_view page) { return csp_safe(page, nonce); });
}

PyObject* a11y_method(Call& call) {
  std::string title(call.text("title")), desc(call.text("desc"));
  return edited(call, [title, desc](std::string_view page) { return a11y(page, title, desc); });
}

// The picture as a document of its own (background, every grid cell), or
// the reason there is none as a ValueError.
std::string page_svg(const ChartRecord& r) {
  html::SvgExport e = html::standalone_svg(r.html());
  if (!e.refusal.empty()) py::raise_value_error(e.refusal);
  return std::move(e.svg);
}

PyObject* export_svg(Call& call) {
  std::string path(call.path_text("path"));
  std::string svg;
  {
    py::ReadBorrow borrow(call.self());
    svg = page_svg(self_record(call));
  }
  py::save_file_whole(path, svg, py::OsErrorText::WithCode);
  return py::none();
}

PyObject* export_png(Call& call) {
  std::string_view path = call.path_text("path");
  double factor = call.f64("scale");
  std::string svg;
  {
    py::ReadBorrow borrow(call.self());
    svg = page_svg(self_record(call));
  }
  export_png_file(svg, path, factor);
  return py::none();
}

// The help of the methods that change the drawing: what each draws, and
// the styles it leaves as drawn.
constexpr const char* kFlipHelp =
    "A copy of the chart with its bars laid across (vertical bars become horizontal).\n\n"
    "Every bar style and every waterfall is drawn lying: relative bars as stacked bars lie, pictogram icons "
    "in rows, Marimekko columns as rows.";
constexpr const char* kSetMarginHelp =
    "A copy of the chart drawn px inside its plot area on every side, its page padded by px.\n\n"
    "Bars, waterfalls, lines, areas, scatters, bubbles, dumbbells, lollipops and pictograms draw their plot "
    "inside the margin, the legend where it was. Pictogram icons keep their size. A sparkline grid and a "
    "scatter of more than 3000 points (drawn on a canvas) keep their layout: the margin pads their page. A "
    "chart made from a page's text (a live stream's) lays its plot inside the margin as the page opens.";
constexpr const char* kBarGapHelp =
    "A copy of the chart whose bars leave the share ratio (0 to 0.95) of their slot empty.\n\n"
    "Pictogram icons keep their size: the method leaves them as drawn.";
constexpr const char* kShowLabelsHelp =
    "A copy of the chart with label chips: one per series (its legend entries), else per category, else "
    "per text of labels, each with a dot of its colour (colors, else the chart's own).\n\n"
    "The chips are drawn beside the picture at position (\"bottom\", \"top\", \"left\" or \"right\"), "
    "clear of its marks; clicking one hides its series or category, and \"Show all\" brings them back.";

// The 58 methods in their table order.
constexpr py::FunctionRow kChartMethods[] = {
    {"doc", Convention::NoArgs, "($self)", doc},
    {"_repr_html_", Convention::NoArgs, "($self)", repr_html},
    {"_repr_mimebundle_", Convention::FastCall, "($self, include=None, exclude=None)", repr_mimebundle},
    {"show", Convention::NoArgs, "($self)", show},
    {"save", Convention::FastCall, "($self, path)", save},
    {"set_bg", Convention::FastCall, "($self, color=None)", set_bg},
    {"inject_css", Convention::FastCall, "($self, css)", inject_css},
    {"inject_js", Convention::FastCall, "($self, js)", inject_js},
    {"no_x_axis", Convention::NoArgs, "($self)", no_x_axis},
    {"no_hover", Convention::NoArgs, "($self)", no_hover},
    {"no_y_axis", Convention::NoArgs, "($self)", no_y_axis},
    {"no_axes", Convention::NoArgs, "($self)", no_axes},
    {"show_grid", Convention::NoArgs, "($self)", show_grid},
    {"hide_grid", Convention::NoArgs, "($self)", hide_grid},
    {"set_font_size", Convention::FastCall, "($self, px)", set_font_size},
    {"scale", Convention::FastCall, "($self, factor)", scale},
    {"set_frame", Convention::FastCall, "($self, color=None)", set_frame},
    {"show_labels", Convention::FastCall, "($self, position=\"bottom\", labels=None, colors=None)", show_labels,
     kShowLabelsHelp},
    {"to_svg", Convention::NoArgs, "($self)", to_svg},
    {"export_svg", Convention::FastCall, "($self, path)", export_svg},
    {"export_png", Convention::FastCall, "($self, path, scale=2.0)", export_png},
    {"font", Convention::FastCall, "($self, name)", font},
    {"title_size", Convention::FastCall, "($self, px)", title_size},
    {"crosshair", Convention::NoArgs, "($self)", crosshair},
    {"zoom", Convention::NoArgs, "($self)", zoom},
    {"flip", Convention::NoArgs, "($self)", flip, kFlipHelp},
    {"horizontal", Convention::NoArgs, "($self)", flip, kFlipHelp},
    {"rotate", Convention::FastCall, "($self, deg=90)", rotate},
    {"sort_by", Convention::FastCall, "($self, order=\"desc\")", sort_by},
    {"legend", Convention::FastCall, "($self, position=\"right\")", legend},
    {"rotate_labels", Convention::FastCall, "($self, angle)", rotate_labels},
    {"responsive", Convention::NoArgs, "($self)", responsive},
    {"animate", Convention::FastCall, "($self, duration=300)", animate},
    {"border_radius", Convention::FastCall, "($self, px)", border_radius},
    {"set_opacity", Convention::FastCall, "($self, value)", set_opacity},
    {"set_margin", Convention::FastCall, "($self, px)", set_margin, kSetMarginHelp},
    {"bar_gap", Convention::FastCall, "($self, ratio=0.3)", bar_gap, kBarGapHelp},
    {"set_padding", Convention::FastCall, "($self, px)", set_padding},
    {"axis_label_angle", Convention::FastCall, "($self, x_angle=None, y_angle=None)", axis_label_angle},
    {"no_legend", Convention::NoArgs, "($self)", no_legend},
    {"no_title", Convention::NoArgs, "($self)", no_title},
    {"show_title", Convention::NoArgs, "($self)", show_title},
    {"show_legend", Convention::NoArgs, "($self)", show_legend},
    {"legend_position", Convention::FastCall, "($self, position=\"right\")", legend},
    {"label_position", Convention::FastCall, "($self, position=\"bottom\")", label_position, kShowLabelsHelp},
    {"export_button", Convention::NoArgs, "($self)", export_button},
    {"text_auto", Convention::FastCall, "($self, format=None, position=None, angle=None, font_size=None, color=None)", text_auto},
    {"text_position", Convention::FastCall, "($self, position)", text_position},
    {"text_angle", Convention::FastCall, "($self, degrees)", text_angle},
    {"text_font", Convention::FastCall, "($self, family=None, size=None, color=None)", text_font},
    {"uniform_text", Convention::FastCall, "($self, min_size=8, mode=\"hide\")", uniform_text},
    {"corner_radius_bars", Convention::FastCall, "($self, radius)", corner_radius_bars},
    {"__getstate__", Convention::NoArgs, "($self)", getstate},
    {"__setstate__", Convention::FastCall, "($self, state)", setstate},
    {"diff", Convention::FastCall, "($self, other)", diff},
    {"csp_safe", Convention::NoArgs, "($self)", csp_safe_method},
    {"a11y", Convention::FastCall, "($self, title=\"\", desc=\"\")", a11y_method},
    {"downsample", Convention::FastCall, "($self, n=2000, method=\"lttb\")", downsample},
};
constexpr py::EntryTable kChartTable{"Chart", py::CauseRule::KeepOriginalCause, kChartMethods};
constexpr py::GetterRow kChartGetters[] = {{"html", html_property}};

py::ClassMembers chart_members{"Chart",
                               py::method_defs<kChartTable>,
                               kChartGetters,
                               py::unary_slot<repr_slot>,
                               py::unary_slot<str_slot>,
                               py::length_slot<length_slot>,
                               py::truth_slot<truth_slot>};
ZQ_REGISTER_CLASS_MEMBERS(chart_members);

}  // namespace

// Constructor of the class row "Chart".
PyObject* chart_construct(PyTypeObject* type, Call& call) { return construct(type, call); }

}  // namespace zq::lib
