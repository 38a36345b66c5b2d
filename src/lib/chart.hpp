// The Python `Chart`: one finished HTML page, never changed in place.
#pragma once
#include "bindings/python/class_builder.hpp"
#include "bindings/python/ref.hpp"
#include "html/page_text.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zq::lib {

struct ChartRecord : py::Record {
  std::string_view doc;  // empty in every Chart the library makes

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
// The same for a page kept in pieces: a large ASCII page is copied straight
// into the str that the Chart keeps, its pieces over the pool.
PyObject* chart_into_py(html::PageText page, std::string_view doc = {});
// The record of a Chart argument; anything else is refused as not a Chart.
ChartRecord& chart_record(PyObject* obj);
// A bar corner radius given as any object: a 32-bit integer, a float or a
// str, as the text the page script receives; nothing for anything else.
std::optional<std::string> radius_setting(PyObject* o);
// The notebook output of a page: its live frame and a static picture of
// the same chart ("text/html" of the display bundle).
std::string notebook_iframe(std::string_view page);
// The display bundle of a page: "text/html" (notebook_iframe) and
// "text/plain" (the Chart's repr), as a new dict.
PyObject* display_bundle(std::string_view page);
// Shows the page's display bundle through IPython's `display`.
void ipython_display_html(std::string_view page);

}  // namespace zq::lib
