// Python bodies of the Tableau and Power BI exports.
#include "bindings/python/call.hpp"
#include "bindings/commands/ml/extract_py.hpp"
#include "bindings/python/ref.hpp"
#include "ml/export/powerbi.hpp"
#include "ml/export/tableau.hpp"

namespace zq::lib::bookkeeping {

using py::Call;
using py::Ref;
namespace ex = zq::ml::exports;

namespace {

struct Inputs {
  ::zq::ml::Matrix x;
  std::optional<std::vector<double>> y;
  std::optional<std::vector<double>> y_pred;

  ex::ExportInput view() const {
    ex::ExportInput in{x.data, x.n_rows, x.n_cols, std::nullopt, std::nullopt};
    if (y) in.targets = std::span<const double>(*y);
    if (y_pred) in.predictions = std::span<const double>(*y_pred);
    return in;
  }
};

// Each argument's refusal names it: "x[1][0]: must be real number, not str",
// "y must hold numbers, one per row of x: got an array of text". Missing and
// infinite values are exported as the Part's number forms write them.
Inputs read_inputs(Call& call) {
  Inputs in;
  in.x = ::zq::ml::ml_extract_matrix(call.arg("x"), "x");
  if (call.present("y")) in.y = ::zq::ml::named_numbers(call.object("y"), "y");
  if (call.present("y_pred")) in.y_pred = ::zq::ml::named_numbers(call.object("y_pred"), "y_pred");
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
