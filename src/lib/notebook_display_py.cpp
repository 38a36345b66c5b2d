#include "lib/notebook_display.hpp"

#include "bindings/python/class_builder.hpp"
#include "bindings/python/errors.hpp"
#include "bindings/python/ref.hpp"
#include "lib/chart.hpp"
#include "lib/global_config.hpp"

#include <algorithm>
#include <vector>

namespace zq::lib {

using py::Ref;

namespace {

struct DisplayQueue {
  std::vector<Ref> charts;  // built in the running cell, not shown yet
  Ref shell;                // weak reference to the shell whose cells they wait for
  Ref hook;                 // the callback run at each cell's end
};

// Never freed: it holds Python references that must not be dropped after
// the interpreter has gone.
DisplayQueue& queue() {
  static DisplayQueue* q = new DisplayQueue();
  return *q;
}

// The running IPython shell, or null. A shell that runs has its module
// loaded: without it no import is tried for every chart.
Ref running_shell() {
  PyObject* modules = PySys_GetObject("modules");
  if (modules == nullptr || PyDict_GetItemString(modules, "IPython") == nullptr) return {};
  Ref ipython = Ref::steal(py::check(PyImport_ImportModule("IPython")));
  Ref get_ipython = Ref::steal(py::check(PyObject_GetAttrString(ipython.get(), "get_ipython")));
  Ref shell = Ref::steal(py::check(PyObject_CallNoArgs(get_ipython.get())));
  if (shell.get() == Py_None) return {};
  return shell;
}

// A shell runs a cell while its display hook holds the cell's result record.
bool running_a_cell(PyObject* shell) {
  Ref hook = Ref::steal(PyObject_GetAttrString(shell, "displayhook"));
  Ref result = hook ? Ref::steal(PyObject_GetAttrString(hook.get(), "exec_result")) : Ref();
  if (!result) {
    PyErr_Clear();
    return false;
  }
  return result.get() != Py_None;
}

// Output captured for the caller (`capture_output`, the `%%capture` magic)
// is taken as it comes: a chart shown later would escape the capture.
bool output_captured(PyObject* shell) {
  Ref module = Ref::steal(PyImport_ImportModule("IPython.core.displaypub"));
  Ref capturing = module ? Ref::steal(PyObject_GetAttrString(module.get(), "CapturingDisplayPublisher")) : Ref();
  Ref publisher = capturing ? Ref::steal(PyObject_GetAttrString(shell, "display_pub")) : Ref();
  if (!publisher) {
    PyErr_Clear();
    return false;
  }
  const int is = PyObject_IsInstance(publisher.get(), capturing.get());
  if (is < 0) PyErr_Clear();
  return is == 1;
}

PyObject* weak_target(PyObject* weak) {
#if PY_VERSION_HEX >= 0x030D0000
  PyObject* target = nullptr;
  if (PyWeakref_GetRef(weak, &target) <= 0) return nullptr;
  Py_DECREF(target);  // the shell is still referenced by IPython
  return target;
#else
  PyObject* target = PyWeakref_GetObject(weak);
  return target == Py_None ? nullptr : target;
#endif
}

void show_page_of(PyObject* chart) { ipython_display_chart(chart); }

// Shows the charts left at a cell's end, in the order they were built.
PyObject* show_queued(PyObject*, PyObject*) {
  std::vector<Ref> charts = std::move(queue().charts);
  queue().charts.clear();
  for (const Ref& chart : charts) {
    DroppedErrors dropped;
    try {
      show_page_of(chart.get());
    } catch (...) {
    }
  }
  Py_RETURN_NONE;
}

PyMethodDef kShowQueued = {"show_queued_charts", show_queued, METH_VARARGS,
                           "Shows the charts a cell built and neither showed nor composed."};

// The shell whose cells the queue waits for; the callback is registered
// once per shell. Charts left from an earlier shell are dropped.
void follow_shell(PyObject* shell) {
  DisplayQueue& q = queue();
  if (q.shell && weak_target(q.shell.get()) == shell) return;
  if (!q.hook) q.hook = Ref::steal(py::check(PyCFunction_New(&kShowQueued, nullptr)));
  Ref events = Ref::steal(py::check(PyObject_GetAttrString(shell, "events")));
  Ref done = Ref::steal(py::check(PyObject_CallMethod(events.get(), "register", "sO", "post_execute", q.hook.get())));
  q.charts.clear();
  q.shell = Ref::steal(py::check(PyWeakref_NewRef(shell, nullptr)));
}

// True while IPython's display hook shows a cell's result. The cell has run
// to its end by then: nothing the queue holds can still be composed.
bool showing_the_result() {
  PyFrameObject* frame = PyEval_GetFrame();
  Ref held = Ref::borrow(reinterpret_cast<PyObject*>(frame));
  for (int depth = 0; frame != nullptr && depth < 16; ++depth) {
    Ref code = Ref::steal(reinterpret_cast<PyObject*>(PyFrame_GetCode(frame)));
    Ref globals = Ref::steal(PyFrame_GetGlobals(frame));
    PyObject* module = globals ? PyDict_GetItemString(globals.get(), "__name__") : nullptr;
    PyObject* name = reinterpret_cast<PyCodeObject*>(code.get())->co_name;
    if (module != nullptr && PyUnicode_Check(module) && PyUnicode_CompareWithASCIIString(module, "IPython.core.displayhook") == 0 &&
        PyUnicode_CompareWithASCIIString(name, "__call__") == 0)
      return true;
    frame = PyFrame_GetBack(frame);
    held = Ref::steal(reinterpret_cast<PyObject*>(frame));
  }
  return false;
}

std::vector<Ref>::iterator queued(PyObject* chart) {
  std::vector<Ref>& charts = queue().charts;
  return std::find_if(charts.begin(), charts.end(), [&](const Ref& r) { return r.get() == chart; });
}

}  // namespace

PyObject* finished_chart(PyObject* chart) {
  if (chart == nullptr || !global_chart_config().auto_display) return chart;
  // Called with the interpreter lock held (see the header).
  {
    DroppedErrors dropped;
    try {
      if (Ref shell = running_shell()) {
        bool later = false;
        if (running_a_cell(shell.get()) && !output_captured(shell.get())) {
          try {
            follow_shell(shell.get());
            later = true;
          } catch (...) {
          }
        }
        if (later) queue().charts.push_back(Ref::borrow(chart));
        else show_page_of(chart);
      }
    } catch (...) {
    }
  }
  return chart;
}

void chart_shown(PyObject* chart) {
  if (queue().charts.empty()) return;
  if (auto it = queued(chart); it != queue().charts.end()) queue().charts.erase(it);
  // The charts built before the result are shown before it, in their order.
  if (!queue().charts.empty() && showing_the_result()) show_queued(nullptr, nullptr);
}

void charts_composed(PyObject* charts) {
  if (queue().charts.empty() || charts == nullptr) return;
  DroppedErrors dropped;
  Ref items = Ref::steal(PySequence_Fast(charts, ""));
  if (!items) return;
  const Py_ssize_t n = PySequence_Fast_GET_SIZE(items.get());
  for (Py_ssize_t i = 0; i < n; ++i) chart_shown(PySequence_Fast_GET_ITEM(items.get(), i));
}

void chart_restyled(PyObject* source, PyObject* derived) {
  if (derived == nullptr) return;
  if (auto it = queued(source); it != queue().charts.end()) *it = Ref::borrow(derived);
}

}  // namespace zq::lib
