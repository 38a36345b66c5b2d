/*
 * Starts one embedded interpreter on first use and evaluates expressions in a dictionary shared by
 * the whole process, so ensure_python must run before eval.
 */
#include "python_env.hpp"

extern "C" PyObject* PyInit_zavaroza();

namespace zq::test {

namespace {
PyObject* globals = nullptr;
}

void ensure_python() {
  if (Py_IsInitialized()) return;
  // Must precede Py_InitializeEx, which fixes the table of built-in modules.
  PyImport_AppendInittab("zavaroza", PyInit_zavaroza);
  Py_InitializeEx(0);
  globals = PyDict_New();
  PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
  const std::string setup = std::string("import site\nsite.addsitedir(r'''") + ZQ_TEST_SITE_PACKAGES +
                            "''')\nimport numpy as np\n";
  PyObject* r = PyRun_String(setup.c_str(), Py_file_input, globals, globals);
  if (r == nullptr) {
    PyErr_Print();
    std::abort();
  }
  Py_DECREF(r);
}

PyObject* eval(const std::string& expression) {
  PyObject* r = PyRun_String(expression.c_str(), Py_eval_input, globals, globals);
  if (r == nullptr) {
    PyErr_Print();
    ADD_FAILURE() << "Python error in: " << expression;
  }
  // Null after a Python error, because ADD_FAILURE records the failure without leaving the
  // function.
  return r;
}

}  // namespace zq::test
