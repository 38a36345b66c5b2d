#include "bindings/commands/charts/chart_record_py.hpp"

#include <bitset>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "bindings/python/errors.hpp"
#include "bindings/python/exact_values.hpp"
#include "bindings/python/numpy_api.hpp"

namespace zq::charts {

namespace {

using py::exact_items;
using py::exact_text;

// The double the options text would carry: a float as it is (finite only, as
// a non-finite one is written as null), an int as the reader converts an
// integer literal.
bool exact_number(PyObject* o, double& out) { return py::exact_f64(o, out) && std::isfinite(out); }

template <class T>
bool exact_integer_in(PyObject* o, T& out) {
  int64_t v = 0;
  if (!py::exact_i64(o, v)) return false;
  if (v < static_cast<int64_t>(std::numeric_limits<T>::min())) return false;
  if constexpr (sizeof(T) < sizeof(int64_t))
    if (v > static_cast<int64_t>(std::numeric_limits<T>::max())) return false;
  out = static_cast<T>(v);
  return true;
}

template <class T, class Convert>
bool exact_list(PyObject* o, std::vector<T>& out, Convert convert) {
  std::span<PyObject* const> items;
  if (!exact_items(o, items)) return false;
  out.resize(items.size());  // as many as the sequence really holds
  for (size_t i = 0; i < items.size(); ++i)
    if (!convert(items[i], out[i])) return false;
  return true;
}

bool all_finite(const std::vector<double>& v) {
  for (double d : v)
    if (!std::isfinite(d)) return false;
  return true;
}

bool numbers(PyObject* o, std::vector<double>& out) { return py::exact_f64_list(o, out) && all_finite(out); }

bool number_rows(PyObject* o, std::vector<std::vector<double>>& out) {
  if (!py::exact_f64_rows(o, out)) return false;
  for (const auto& row : out)
    if (!all_finite(row)) return false;
  return true;
}

template <OptionKind K>
bool fill(PyObject* o, Opt<K>& field) {
  using T = typename OptionType<K>::type;
  T v{};
  bool ok = false;
  if constexpr (K == OptionKind::Text) {
    ok = exact_text(o, v);
  } else if constexpr (K == OptionKind::Flag) {
    ok = PyBool_Check(o);
    v = o == Py_True;
  } else if constexpr (K == OptionKind::Number) {
    ok = exact_number(o, v);
  }
  if constexpr (K == OptionKind::I32 || K == OptionKind::U32 || K == OptionKind::U8 || K == OptionKind::Count)
    ok = exact_integer_in<T>(o, v);
  if constexpr (K == OptionKind::NumberList) ok = numbers(o, v);
  if constexpr (K == OptionKind::NumberMatrix) ok = number_rows(o, v);
  if constexpr (K == OptionKind::TextList) ok = exact_list(o, v, exact_text);
  if constexpr (K == OptionKind::U32List || K == OptionKind::I32List)
    ok = exact_list(o, v, exact_integer_in<typename T::value_type>);
  // Cubes, annotations and lists with holes go by the text.
  if (ok) field = std::move(v);
  return ok;
}

using DataFill = bool (*)(PyObject*, ChartDataFields&);
using StyleFill = bool (*)(PyObject*, ChartStyleFields&);

constexpr DataFill kDataFills[] = {
#define ZQ_X(field, key, alias, kind) \
  [](PyObject* o, ChartDataFields& d) { return fill<OptionKind::kind>(o, d.field); },
    ZQ_CHART_DATA_FIELDS(ZQ_X)
#undef ZQ_X
};
constexpr StyleFill kStyleFills[] = {
#define ZQ_X(field, kind) [](PyObject* o, ChartStyleFields& s) { return fill<OptionKind::kind>(o, s.field); },
    ZQ_CHART_STYLE_FIELDS(ZQ_X)
#undef ZQ_X
};
static_assert(std::size(kDataFills) == kChartDataFieldCount && std::size(kStyleFills) == kChartStyleFieldCount);

// A value whose conversion has no side effect, so that skipping it (the
// reader skips keys outside the record) changes nothing.
bool plain_scalar(PyObject* o) {
  return o == Py_None || PyBool_Check(o) || PyLong_CheckExact(o) || PyFloat_CheckExact(o) || PyUnicode_CheckExact(o);
}

// `values` goes under "series" when it reads as a list of lists (an empty
// sequence included), else under "values".
bool rows_of_values(PyObject* o) {
  std::span<PyObject* const> items;
  if (py::exact_items(o, items)) return items.empty() || !(PyFloat_CheckExact(items[0]) || PyLong_CheckExact(items[0]));
  try {
    return py::is_ndarray(o) && PyArray_NDIM(reinterpret_cast<PyArrayObject*>(o)) == 2;
  } catch (const py::ErrorAlreadySet&) {
    PyErr_Clear();
    return false;
  }
}

}  // namespace

ChartRecordReader::ChartRecordReader(std::string_view title) { all_.title = std::string(title); }

// One member `key: o`; a None member is left out, as in the text.
bool ChartRecordReader::member(std::string_view key, PyObject* o) {
  if (key == "title") return false;  // the text path owns how a second title resolves
  if (const size_t d = chart_data_field_index(key); d < kChartDataFieldCount) {
    if (o == Py_None) return true;
    if (data_seen_[d]) return false;  // x and x_values both given: the reader's error
    data_seen_[d] = true;
    return kDataFills[d](o, all_.data);
  }
  if (const size_t s = chart_style_field_index(key); s < kChartStyleFieldCount) {
    if (o == Py_None) return true;
    if (style_seen_[s]) return false;
    style_seen_[s] = true;
    return kStyleFills[s](o, all_.style);
  }
  return plain_scalar(o);
}

// A member that did not fill leaves its field as it was: only its mark goes.
bool ChartRecordReader::take(std::string_view key, PyObject* o) {
  const size_t d = chart_data_field_index(key);
  const bool seen = data_seen_[d];
  if (member(key, o)) return true;
  data_seen_[d] = seen;
  return false;
}

bool ChartRecordReader::take_labels(PyObject* labels) {
  labels_taken_ = take("labels", labels);
  return labels_taken_;
}

bool ChartRecordReader::take_values(PyObject* values) {
  const bool rows = rows_of_values(values);
  values_key_ = rows ? "series" : "values";
  values_taken_ = take(values_key_, values);
  if (values_taken_ && !rows && all_.data.values->empty()) {  // an empty vector reads as a list of lists
    all_.data.values.reset();
    data_seen_[chart_data_field_index(values_key_)] = false;
    values_taken_ = false;
  }
  return values_taken_;
}

void ChartRecordReader::forget_taken() {
  if (labels_taken_) {
    all_.data.labels.reset();
    data_seen_[chart_data_field_index("labels")] = false;
    labels_taken_ = false;
  }
  if (values_taken_) {
    (values_key_ == "series" ? all_.data.series.reset() : all_.data.values.reset());
    data_seen_[chart_data_field_index(values_key_)] = false;
    values_taken_ = false;
  }
}

std::optional<All> ChartRecordReader::finish(PyObject* labels, PyObject* values, std::optional<std::string_view> theme,
                                             PyObject* kwargs) {
  if (labels != nullptr && !labels_taken_ && !take_labels(labels)) return std::nullopt;
  if (values != nullptr && !values_taken_ && !take_values(values)) return std::nullopt;
  if (theme) {
    all_.style.theme = std::string(*theme);
    style_seen_[chart_style_field_index("theme")] = true;
  }
  if (kwargs != nullptr) {
    if (!PyDict_CheckExact(kwargs)) return std::nullopt;
    Py_ssize_t pos = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    while (PyDict_Next(kwargs, &pos, &key, &value)) {
      if (!PyUnicode_CheckExact(key)) return std::nullopt;
      Py_ssize_t n = 0;
      const char* k = PyUnicode_AsUTF8AndSize(key, &n);
      if (k == nullptr) {
        PyErr_Clear();
        return std::nullopt;
      }
      if (!member(std::string_view(k, static_cast<size_t>(n)), value)) return std::nullopt;
    }
  }
  return std::move(all_);
}

std::optional<All> chart_record_from_py(std::string_view title, PyObject* labels, PyObject* values,
                                        std::optional<std::string_view> theme, PyObject* kwargs) {
  return ChartRecordReader(title).finish(labels, values, theme, kwargs);
}

}  // namespace zq::charts
