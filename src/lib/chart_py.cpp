#include "lib/chart.hpp"

#include "bindings/python/ref.hpp"
#include "lib/chart_page.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace zq::lib {

using py::Call;
using py::Convention;
using py::Ref;

PyObject* chart_into_py(std::string html, std::string_view doc) {
  auto record = std::make_unique<ChartRecord>();
  record->html = std::move(html);
  record->doc = doc;
  return py::new_instance(py::type_object("Chart"), std::move(record));
}

ChartRecord& chart_record(PyObject* obj) { return py::record_as<ChartRecord>(obj, "Chart"); }

void ipython_display_html(std::string_view page) {
  Ref module = Ref::steal(py::check(PyImport_ImportModule("IPython.display")));
  Ref html_type = Ref::steal(py::check(PyObject_GetAttrString(module.get(), "HTML")));
  Ref display = Ref::steal(py::check(PyObject_GetAttrString(module.get(), "display")));
  Ref text = Ref::steal(py::new_text(notebook_iframe(page)));
  Ref html = Ref::steal(py::check(PyObject_CallOneArg(html_type.get(), text.get())));
  Ref ignored = Ref::steal(py::check(PyObject_CallOneArg(display.get(), html.get())));
}

namespace {

PyObject* construct(PyTypeObject* type, Call& call) {
  auto record = std::make_unique<ChartRecord>();
  if (call.arg("html") != nullptr) record->html = call.convert("html", py::to_text);
  return py::new_instance(type, std::move(record));
}

const ChartRecord& self_record(Call& call) { return chart_record(call.self()); }

PyObject* doc(Call& call) {
  py::ReadBorrow borrow(call.self());
  return py::new_text(self_record(call).doc);
}

PyObject* repr_html(Call& call) {
  py::ReadBorrow borrow(call.self());
  return py::new_text(notebook_iframe(self_record(call).html));
}

PyObject* ipython_display(Call& call) {
  py::ReadBorrow borrow(call.self());
  ipython_display_html(self_record(call).html);
  return py::none();
}

PyObject* show(Call& call) { return ipython_display(call); }

PyObject* save(Call& call) {
  py::ReadBorrow borrow(call.self());
  std::string path(call.text("path"));
  const std::string& html = self_record(call).html;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    PyErr_SetFromErrno(PyExc_OSError);
    throw py::ErrorAlreadySet{};
  }
  size_t written = html.empty() ? 0 : std::fwrite(html.data(), 1, html.size(), f);
  int saved_errno = errno;
  bool closed = std::fclose(f) == 0;
  if (written != html.size() || !closed) {
    errno = written != html.size() ? saved_errno : errno;
    PyErr_SetFromErrno(PyExc_OSError);
    throw py::ErrorAlreadySet{};
  }
  return py::none();
}

PyObject* to_svg(Call& call) {
  py::ReadBorrow borrow(call.self());
  std::string svg;
  switch (extract_svg(self_record(call).html, svg)) {
    case SvgCut::NoSvg: py::raise_value_error("No SVG in chart");
    case SvgCut::Malformed: py::raise_value_error("Malformed SVG");
    case SvgCut::Ok: break;
  }
  return py::new_text(svg);
}

PyObject* getstate(Call& call) {
  py::ReadBorrow borrow(call.self());
  return py::new_text(self_record(call).html);
}

PyObject* setstate(Call& call) {
  std::string_view state = call.text("state");
  py::WriteBorrow borrow(call.self());
  chart_record(call.self()).html.assign(state);
  return py::none();
}

PyObject* html_property(PyObject* self) {
  py::ReadBorrow borrow(self);
  return py::new_text(chart_record(self).html);
}
PyObject* str_slot(PyObject* self) { return html_property(self); }
PyObject* repr_slot(PyObject* self) {
  py::ReadBorrow borrow(self);
  return py::new_text("ZavaRoza.Chart(" + std::to_string(chart_record(self).html.size()) + " bytes)");
}
Py_ssize_t length_slot(PyObject* self) {
  py::ReadBorrow borrow(self);
  return static_cast<Py_ssize_t>(chart_record(self).html.size());
}
bool truth_slot(PyObject* self) {
  py::ReadBorrow borrow(self);
  return !chart_record(self).html.empty();
}

// The 58 methods in their table order. Rows still null belong to the
// restyling, script and export methods that later work fills in.
constexpr py::FunctionRow kChartMethods[] = {
    {"doc", Convention::NoArgs, "($self)", doc},
    {"_repr_html_", Convention::NoArgs, "($self)", repr_html},
    {"_ipython_display_", Convention::TupleDict, "($self, **kwargs)", ipython_display},
    {"show", Convention::NoArgs, "($self)", show},
    {"save", Convention::FastCall, "($self, path)", save},
    {"set_bg", Convention::FastCall, "($self, color=None)", nullptr},
    {"inject_css", Convention::FastCall, "($self, css)", nullptr},
    {"inject_js", Convention::FastCall, "($self, js)", nullptr},
    {"no_x_axis", Convention::NoArgs, "($self)", nullptr},
    {"no_hover", Convention::NoArgs, "($self)", nullptr},
    {"no_y_axis", Convention::NoArgs, "($self)", nullptr},
    {"no_axes", Convention::NoArgs, "($self)", nullptr},
    {"show_grid", Convention::NoArgs, "($self)", nullptr},
    {"hide_grid", Convention::NoArgs, "($self)", nullptr},
    {"set_font_size", Convention::FastCall, "($self, px)", nullptr},
    {"scale", Convention::FastCall, "($self, factor)", nullptr},
    {"set_frame", Convention::FastCall, "($self, color=None)", nullptr},
    {"show_labels", Convention::FastCall, "($self, position=\"bottom\", labels=None, colors=None)", nullptr},
    {"to_svg", Convention::NoArgs, "($self)", to_svg},
    {"export_svg", Convention::FastCall, "($self, path)", nullptr},
    {"export_png", Convention::FastCall, "($self, path, scale=2.0)", nullptr},
    {"font", Convention::FastCall, "($self, name)", nullptr},
    {"title_size", Convention::FastCall, "($self, px)", nullptr},
    {"crosshair", Convention::NoArgs, "($self)", nullptr},
    {"zoom", Convention::NoArgs, "($self)", nullptr},
    {"flip", Convention::NoArgs, "($self)", nullptr},
    {"horizontal", Convention::NoArgs, "($self)", nullptr},
    {"rotate", Convention::FastCall, "($self, deg=90)", nullptr},
    {"sort_by", Convention::FastCall, "($self, order=\"desc\")", nullptr},
    {"legend", Convention::FastCall, "($self, position=\"right\")", nullptr},
    {"rotate_labels", Convention::FastCall, "($self, angle)", nullptr},
    {"responsive", Convention::NoArgs, "($self)", nullptr},
    {"animate", Convention::FastCall, "($self, duration=300)", nullptr},
    {"border_radius", Convention::FastCall, "($self, px)", nullptr},
    {"set_opacity", Convention::FastCall, "($self, value)", nullptr},
    {"set_margin", Convention::FastCall, "($self, px)", nullptr},
    {"bar_gap", Convention::FastCall, "($self, ratio=0.3)", nullptr},
    {"set_padding", Convention::FastCall, "($self, px)", nullptr},
    {"axis_label_angle", Convention::FastCall, "($self, x_angle=None, y_angle=None)", nullptr},
    {"no_legend", Convention::NoArgs, "($self)", nullptr},
    {"no_title", Convention::NoArgs, "($self)", nullptr},
    {"show_title", Convention::NoArgs, "($self)", nullptr},
    {"show_legend", Convention::NoArgs, "($self)", nullptr},
    {"legend_position", Convention::FastCall, "($self, position=\"right\")", nullptr},
    {"label_position", Convention::FastCall, "($self, position=\"bottom\")", nullptr},
    {"export_button", Convention::NoArgs, "($self)", nullptr},
    {"text_auto", Convention::FastCall, "($self, format=None, position=None, angle=None, font_size=None, color=None)", nullptr},
    {"text_position", Convention::FastCall, "($self, position)", nullptr},
    {"text_angle", Convention::FastCall, "($self, degrees)", nullptr},
    {"text_font", Convention::FastCall, "($self, family=None, size=None, color=None)", nullptr},
    {"uniform_text", Convention::FastCall, "($self, min_size=8, mode=\"hide\")", nullptr},
    {"corner_radius_bars", Convention::FastCall, "($self, radius)", nullptr},
    {"__getstate__", Convention::NoArgs, "($self)", getstate},
    {"__setstate__", Convention::FastCall, "($self, state)", setstate},
    {"diff", Convention::FastCall, "($self, other)", nullptr},
    {"csp_safe", Convention::NoArgs, "($self)", nullptr},
    {"a11y", Convention::FastCall, "($self, title=\"\", desc=\"\")", nullptr},
    {"downsample", Convention::FastCall, "($self, n=2000, method=\"lttb\")", nullptr},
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
