// The Python `Chart`: one finished HTML page, never changed in place.
#pragma once
#include "bindings/python/class_builder.hpp"
#include "bindings/python/ref.hpp"
#include "html/page_text.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zq::lib {

struct ChartDrawing;
struct NotebookPictureCache;

struct ChartRecord : py::Record {
  std::string_view doc;  // empty in every Chart the library makes
  // How a builder's chart is drawn, for a method to draw it again; none for
  // a Chart made from a page (or unpickled, or composed).
  std::shared_ptr<const ChartDrawing> drawing;
  // The notebook picture, made at the first display of this page and kept.
  mutable std::shared_ptr<const NotebookPictureCache> picture;
  // Set where the page's scripts change its drawing when it loads and no
  // drawing is kept to draw that itself (a Chart made from a page, then a
  // method): no picture of its markup shows the page, so none is shown.
  // Shared by the charts made from it, and known with their pages.
  std::shared_ptr<const void> drawn_at_load;
  // Whether the page is known as its drawing's (handed out as text once).
  mutable bool page_known = false;

  // The page.
  std::string_view html() const;
  // The page as a new str reference.
  PyObject* html_str() const;
  void set_html(std::string page);
  // Holds the page as a compact ASCII str (one character per byte):
  // `str()`, `.html` and pickling then hand out that one object.
  void set_html(py::Ref ascii_str);

 private:
  std::string text_;  // the page unless `str_` holds it
  py::Ref str_;
};

// A new Python Chart owning the page (moved in).
PyObject* chart_into_py(std::string html, std::string_view doc = {});
// A chart page the library finished (plot, a live stream) with the global
// settings applied, as a new Chart: what the settings' scripts would draw
// at load (value labels, rounded corners) drawn by the writer, and the
// Chart's methods drawing theirs the same way.
PyObject* finished_chart_into_py(std::string page);
// The same for a page kept in pieces: a large ASCII page is copied straight
// into the str that the Chart keeps, its pieces over the pool.
PyObject* chart_into_py(html::PageText page, std::string_view doc = {});
// The record of a Chart argument; anything else is refused as not a Chart.
ChartRecord& chart_record(PyObject* obj);
// A bar corner radius given as any object: a 32-bit integer, a float or a
// str, as the text the page script receives; nothing for anything else.
std::optional<std::string> radius_setting(PyObject* o);
// The notebook output of a Chart: its live frame and a static picture of the
// same chart ("text/html" of the display bundle), as text or as a new str.
std::string notebook_iframe(const ChartRecord& r);
PyObject* notebook_iframe_text(const ChartRecord& r);
// The display bundle of a Chart, as a new dict: "text/html" (its output) and
// "text/plain" (the Chart's repr). Asked for by IPython's display machinery,
// it also shows the picture in an output of its own beside the chart's
// (under the display's id, so that an update replaces both), unless
// `include` or `exclude` (None or sequences of types) leave out
// "image/svg+xml".
PyObject* display_bundle(const ChartRecord& r, PyObject* include, PyObject* exclude);
// Shows a Chart's outputs through IPython's `display`.
void ipython_display_chart(PyObject* chart);

}  // namespace zq::lib
