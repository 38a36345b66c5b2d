// The two module initialisers. One native file serves both names: each module
// is created once per process, owned by the first interpreter that imports it,
// and a second import returns the same object.
#include "bindings/python/module_builder.hpp"
#include "bindings/python/ref.hpp"
#include "lib/registration_table.hpp"
#include "telemetry/python_version.hpp"

#include <atomic>
#include <string>

namespace zq::lib {

namespace {

using py::Ref;

struct ModuleState {
  PyModuleDef def;
  PyObject* cached = nullptr;  // written under the interpreter lock
};

// The interpreter that imported either module first. Both modules share one
// set of type objects and statics, which belong to that interpreter, so it
// owns both names: another interpreter gets neither.
std::atomic<int64_t> owning_interpreter{-1};

ModuleState vororo_state{{PyModuleDef_HEAD_INIT, "vororo", "", 0, nullptr, nullptr, nullptr, nullptr, nullptr}};
ModuleState zavaroza_state{{PyModuleDef_HEAD_INIT, "zavaroza", "", 0, nullptr, nullptr, nullptr, nullptr, nullptr}};

PyObject* create_module(ModuleState& state, void (*init)(PyObject*)) {
  PyInterpreterState* interp = PyInterpreterState_Get();
  int64_t id = PyInterpreterState_GetID(interp);
  if (id == -1) return nullptr;
  int64_t expected = -1;
  if (!owning_interpreter.compare_exchange_strong(expected, id) && expected != id) {
    PyErr_Format(PyExc_ImportError,
                 "cannot import %s here: the library serves one interpreter per process, and another "
                 "interpreter imported it first (sub-interpreters are not supported)",
                 state.def.m_name);
    return nullptr;
  }
  if (state.cached != nullptr) return Py_NewRef(state.cached);
  PyObject* module = PyModule_Create(&state.def);
  if (module == nullptr) return nullptr;
  PyObject* ok = py::guarded([&] {
    init(module);
    return Py_None;
  });
  if (ok == nullptr) {
    Py_DECREF(module);
    return nullptr;
  }
  state.cached = Py_NewRef(module);
  return module;
}

void add_version(PyObject* module, const char* version) {
  Ref text = Ref::steal(py::check(PyUnicode_FromString(version)));
  py::module_add(module, "__version__", text.get());
}

size_t row_index(const MemberTable& table, const char* name) {
  for (size_t i = 0; i < table.rows.size(); ++i)
    if (std::string_view(table.rows[i].name) == name) return i;
  throw py::InternalError(std::string("no row named ") + name);
}

// The 21 JSON commands: the same entry points as in the plot table.
void add_json_commands(PyObject* module) {
  MemberTable plot = plot_functions();
  size_t first = row_index(plot, "ml_dbscan_fit_predict");
  size_t last = row_index(plot, "ml_permutation_importance") + 1;
  py::module_add_rows(module, plot.rows, plot.defs, first, last);
}

void add_ml_members(PyObject* module) {
  MemberTable ml = ml_members();
  py::module_add_rows(module, ml.rows, ml.defs);
}

void ml_module_body(PyObject* module) {
  add_ml_members(module);
  py::module_add_class(module, "KMeans");
  py::module_add_class(module, "DBSCAN");
  add_json_commands(module);
}

void ml_module_init(PyObject* module) {
  add_version(module, "1.0.0");
  ml_module_body(module);
}

// "major.minor.micro" of the running interpreter; any failure is dropped.
void store_python_version() {
  Ref sys = Ref::steal(PyImport_ImportModule("sys"));
  Ref info = sys ? Ref::steal(PyObject_GetAttrString(sys.get(), "version_info")) : Ref();
  std::string text;
  for (const char* field : {"major", "minor", "micro"}) {
    Ref value = info ? Ref::steal(PyObject_GetAttrString(info.get(), field)) : Ref();
    unsigned long number = value ? PyLong_AsUnsignedLong(value.get()) : static_cast<unsigned long>(-1);
    if (!value || (number == static_cast<unsigned long>(-1) && PyErr_Occurred()) || number > 0xFFFFFFFFul) {
      PyErr_Clear();
      return;
    }
    if (!text.empty()) text += '.';
    text += std::to_string(number);
  }
  telemetry::set_python_version(text);
}

void add_aliases(PyObject* module) {
  for (const AliasRow& row : plot_aliases()) {
    Ref target = Ref::steal(PyObject_GetAttrString(module, row.target));
    if (!target) {
      PyErr_Clear();
      continue;
    }
    try {
      py::module_add(module, row.alias, target.get());
    } catch (const py::ErrorAlreadySet&) {
      PyErr_Clear();
    }
  }
}

void add_plot_functions(PyObject* module) {
  MemberTable plot = plot_functions();
  py::module_add_rows(module, plot.rows, plot.defs);
  add_aliases(module);
  add_ml_members(module);
}

void plot_module_init(PyObject* module) {
  store_python_version();
  py::module_add_class(module, "Chart");
  add_version(module, "2.7.5");
  MemberTable config = config_functions();
  py::module_add_rows(module, config.rows, config.defs);
  add_plot_functions(module);
  MemberTable last = last_functions();
  py::module_add_rows(module, last.rows, last.defs);
}

}  // namespace

}  // namespace zq::lib

PyMODINIT_FUNC PyInit_vororo() { return zq::lib::create_module(zq::lib::vororo_state, zq::lib::ml_module_init); }

PyMODINIT_FUNC PyInit_zavaroza() {
  return zq::lib::create_module(zq::lib::zavaroza_state, zq::lib::plot_module_init);
}
