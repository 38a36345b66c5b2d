/*
 * Recognises a table passed as `values` to a builder that draws one series, and words the message
 * that refuses it. The builder's name is looked up first, then the columns are counted and, where
 * possible, named; the message is put together from both.
 */
#include "bindings/commands/charts/table_for_one_series_py.hpp"

#include <vector>

#include "bindings/commands/charts/data_containers_py.hpp"
#include "bindings/python/held_items.hpp"
#include "bindings/python/numpy_api.hpp"

namespace zq::charts {

namespace {

struct OneSeriesBuilder {
  std::string_view name, table;  // the builder of its family that draws a table, if any
};

// The builders whose `values` are their one series (build_line and
// build_bar have styles for a table: their own message names them).
constexpr OneSeriesBuilder kOneSeriesBuilders[] = {
    {"build_line_chart", "build_multiline_chart"}, {"build_html_chart", "build_multiline_chart"},
    {"build_bar_chart", "build_grouped_bar"},      {"build_hbar", "build_grouped_bar"},
    {"build_lollipop", "build_grouped_bar"},       {"build_histogram", {}},
    {"build_pie_chart", {}},                       {"build_pie", {}},
    {"build_donut_chart", {}},                     {"build_treemap", {}},
    {"build_funnel", {}},                          {"build_waterfall", {}},
    {"build_pie3d_chart", {}},                     {"build_funnel3d_chart", {}},
};

// Matches the name exactly. The result points into a constant table that lasts as long as the
// program, so nobody frees it.
const OneSeriesBuilder* one_series_builder(std::string_view builder) {
  for (const OneSeriesBuilder& b : kOneSeriesBuilders)
    if (b.name == builder) return &b;
  return nullptr;
}

// How many columns `values` holds as a table (0 when it is none), with their
// names when it has them.
size_t table_width(PyObject* values, std::vector<std::string>& names) {
  // The one route that fills `names`; the routes below leave it empty, and the message then omits
  // the names.
  if (std::optional<std::vector<std::string>> n = table_column_names(values)) {
    names = std::move(*n);
    return names.size();
  }
  if (py::is_ndarray_quiet(values)) {
    auto* a = reinterpret_cast<PyArrayObject*>(values);
    // The second dimension is the column count: shape (100, 3) gives 3, a one-dimensional array 0.
    return PyArray_NDIM(a) == 2 ? static_cast<size_t>(PyArray_DIMS(a)[1]) : 0;
  }
  if (!PyList_Check(values) && !PyTuple_Check(values)) return 0;
  const py::HeldItems items(values);
  if (items.size() == 0) return 0;
  for (Py_ssize_t i = 0; i < items.size(); ++i) {
    PyObject* row = items[i];
    // Strings and bytes are sequences to Python too, so they are excluded by type; a single such
    // item or a plain number means that the list is no table.
    if (PyUnicode_Check(row) || PyBytes_Check(row) || PyDict_Check(row) || !PySequence_Check(row)) return 0;
  }
  // Each inner sequence counts as one column, whatever its length: [[1, 2, 3], [4, 5, 6]] gives 2.
  return static_cast<size_t>(items.size());
}

}  // namespace

std::optional<std::string> table_for_one_series_message(std::string_view builder, PyObject* values) {
  const OneSeriesBuilder* one = one_series_builder(builder);
  if (values == nullptr || one == nullptr) return std::nullopt;
  std::vector<std::string> names;
  const size_t width = table_width(values, names);
  // Covers both no table (0) and a table of one column, which is a single series.
  if (width < 2) return std::nullopt;
  std::string m(builder);
  m += " draws one series, and `values` holds a table of " + std::to_string(width) + " columns";
  if (!names.empty()) {
    m += " (";
    // Four names at most are written out; a fifth or later one is replaced by a single closing
    // mark.
    for (size_t i = 0; i < names.size() && i < 4; ++i) m += (i ? ", '" : "'") + names[i] + "'";
    if (names.size() > 4) m += ", \xE2\x80\xA6";
    m += ")";
  }
  m += ": give one column as `values`";
  if (!names.empty()) m += " (such as table['" + names[0] + "'])";
  if (!one->table.empty()) m += ", or the whole table to " + std::string(one->table);
  return m;
}

}  // namespace zq::charts
