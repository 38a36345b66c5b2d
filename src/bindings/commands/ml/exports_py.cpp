// Python bodies of the Tableau and Power BI exports.
//
// The matrix and vector reading here is a small local reader (NumPy arrays
// of any real dtype, or lists of lists of numbers) until the shared feature
// matrix extraction is on this branch.
#include "bindings/python/call.hpp"
#include "bindings/python/numpy_api.hpp"
#include "bindings/python/ref.hpp"
#include "ml/export/powerbi.hpp"
#include "ml/export/tableau.hpp"

namespace zq::lib::bookkeeping {

using py::Call;
using py::Ref;
namespace ex = zq::ml::exports;

namespace {

struct Matrix {
  std::vector<double> values;
  uint64_t rows = 0;
  uint64_t cols = 0;
};

Matrix read_matrix(PyObject* o) {
  Matrix m;
  if (py::is_ndarray(o)) {
    Ref arr = Ref::steal(py::check(PyArray_FROMANY(o, NPY_DOUBLE, 2, 2, NPY_ARRAY_CARRAY | NPY_ARRAY_FORCECAST)));
    auto* a = reinterpret_cast<PyArrayObject*>(arr.get());
    m.rows = static_cast<uint64_t>(PyArray_DIM(a, 0));
    m.cols = static_cast<uint64_t>(PyArray_DIM(a, 1));
    const auto* data = static_cast<const double*>(PyArray_DATA(a));
    m.values.assign(data, data + m.rows * m.cols);
    return m;
  }
  py::check_item_sequence(o);
  Ref it = Ref::steal(py::check(PyObject_GetIter(o)));
  bool first = true;
  while (Ref row = Ref::steal(PyIter_Next(it.get()))) {
    std::vector<double> values = py::to_f64_sequence(row.get());
    if (first) {
      m.cols = values.size();
      first = false;
    } else if (values.size() != m.cols) {
      py::raise_value_error("x: row " + std::to_string(m.rows) + " has " + std::to_string(values.size()) +
                            " values, expected " + std::to_string(m.cols));
    }
    m.values.insert(m.values.end(), values.begin(), values.end());
    ++m.rows;
  }
  if (PyErr_Occurred()) throw py::ErrorAlreadySet{};
  return m;
}

std::vector<double> read_vector(PyObject* o) {
  if (py::is_ndarray(o)) {
    Ref arr = Ref::steal(py::check(PyArray_FROMANY(o, NPY_DOUBLE, 1, 1, NPY_ARRAY_CARRAY | NPY_ARRAY_FORCECAST)));
    auto* a = reinterpret_cast<PyArrayObject*>(arr.get());
    const auto* data = static_cast<const double*>(PyArray_DATA(a));
    return std::vector<double>(data, data + PyArray_DIM(a, 0));
  }
  return py::to_f64_sequence(o);
}

struct Inputs {
  Matrix x;
  std::optional<std::vector<double>> y;
  std::optional<std::vector<double>> y_pred;

  ex::ExportInput view() const {
    ex::ExportInput in{x.values, x.rows, x.cols, std::nullopt, std::nullopt};
    if (y) in.targets = std::span<const double>(*y);
    if (y_pred) in.predictions = std::span<const double>(*y_pred);
    return in;
  }
};

Inputs read_inputs(Call& call) {
  Inputs in;
  in.x = call.convert("x", read_matrix);
  if (call.present("y")) in.y = call.convert("y", read_vector);
  if (call.present("y_pred")) in.y_pred = call.convert("y_pred", read_vector);
  return in;
}

template <class F>
PyObject* export_text(F&& f) {
  try {
    return py::new_text(f());
  } catch (const ex::ShortVectorError& e) {
    py::raise_value_error(e.what());
  }
}

}  // namespace

PyObject* export_tableau_csv_body(Call& call) {
  std::string name(call.text("name"));
  Inputs in = read_inputs(call);
  return export_text([&] { return ex::tableau_csv_write(ex::tableau_export_build(name, in.view())); });
}

PyObject* export_tableau_tds_body(Call& call) {
  std::string name(call.text("name"));
  Inputs in = read_inputs(call);
  return export_text([&] { return ex::tableau_tds_write(ex::tableau_export_build(name, in.view())); });
}

PyObject* export_powerbi_body(Call& call) {
  std::string name(call.text("name"));
  std::string table(call.text("table"));
  Inputs in = read_inputs(call);
  return export_text([&] { return ex::export_powerbi_json(name, table, in.view()); });
}

}  // namespace zq::lib::bookkeeping
