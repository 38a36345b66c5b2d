// The Python `Chart`: one finished HTML page, never changed in place.
#pragma once
#include "bindings/python/class_builder.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zq::lib {

struct ChartRecord : py::Record {
  std::string html;
  std::string_view doc;  // empty in every Chart the library makes
};

// A new Python Chart owning the page (moved in).
PyObject* chart_into_py(std::string html, std::string_view doc = {});
// The record of a Chart argument; anything else is refused as not a Chart.
ChartRecord& chart_record(PyObject* obj);
// A bar corner radius given as any object: a 32-bit integer, a float or a
// str, as the text the page script receives; nothing for anything else.
std::optional<std::string> radius_setting(PyObject* o);
// display(HTML(notebook_iframe(page))) through IPython.
void ipython_display_html(std::string_view page);

}  // namespace zq::lib
