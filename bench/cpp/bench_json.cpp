// Times the options JSON text both ways inside one embedded interpreter, so
// our figures and the peers' (json, orjson) come from the same process and
// the same data. Prints one tab-separated row per case:
//   case \t ours_seconds \t peer \t peer_seconds
// (peer_seconds is "missing" when the peer cannot be imported).
#include "bindings/python/python.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bindings/commands/charts/kwargs_py.hpp"
#include "bindings/commands/charts/options/options.hpp"

namespace {

PyObject* globals = nullptr;

void run(const std::string& code) {
  PyObject* r = PyRun_String(code.c_str(), Py_file_input, globals, globals);
  if (r == nullptr) {
    PyErr_Print();
    std::exit(1);
  }
  Py_DECREF(r);
}

PyObject* get(const char* name) { return PyDict_GetItemString(globals, name); }

template <class F>
double best_of(F&& fn, int repeat = 5) {
  double best = 1e300;
  for (int i = 0; i < repeat; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s < best) best = s;
  }
  return best;
}

// The peer's best time, computed in Python with the same rule.
std::string peer(const char* expr) {
  run(std::string("try:\n  _t = best_of(lambda: ") + expr + ")\nexcept ImportError:\n  _t = None\n");
  PyObject* t = get("_t");
  if (t == Py_None) return "missing";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9f", PyFloat_AsDouble(t));
  return buf;
}

void row(const char* name, double ours, const char* peer_name, const std::string& theirs) {
  std::printf("%s\t%.9f\t%s\t%s\n", name, ours, peer_name, theirs.c_str());
  std::fflush(stdout);
}

}  // namespace

int main() {
  Py_InitializeEx(0);
  globals = PyDict_New();
  PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
  run(std::string("import site\nsite.addsitedir(r'''") + ZQ_BENCH_SITE_PACKAGES + "''')\n" +
      "import json, time\n"
      "import numpy as np\n"
      "def best_of(fn, repeat=5):\n"
      "  b = float('inf')\n"
      "  for _ in range(repeat):\n"
      "    s = time.perf_counter(); fn(); b = min(b, time.perf_counter() - s)\n"
      "  return b\n"
      "def orjson_mod():\n"
      "  import orjson\n"
      "  return orjson\n"
      "arr = np.random.default_rng(0).normal(size=10**6)\n"
      "lst = arr.tolist()\n"
      "text = json.dumps({'values': lst}, separators=(',', ':'))\n");

  // Reading: the options text with 10^6 doubles into the typed record.
  Py_ssize_t n = 0;
  const char* text = PyUnicode_AsUTF8AndSize(get("text"), &n);
  const std::string_view view(text, static_cast<size_t>(n));
  const double read = best_of([&] {
    auto r = zq::charts::read_chart_options(view);
    if (!r.ok() || r.options.data.values->size() != 1000000) std::abort();
  });
  row("read 1e6 doubles into typed arrays", read, "json.loads", peer("json.loads(text)"));
  row("read 1e6 doubles into typed arrays", read, "orjson.loads", peer("orjson_mod().loads(text)"));

  // Writing: values=<1e6-element float64 array> to the options text.
  PyObject* arr = get("arr");
  PyObject* lst = get("lst");
  const double build_arr = best_of([&] { zq::charts::kwargs_to_chart_config("", nullptr, arr, std::nullopt, nullptr); });
  row("build from 1e6 float64 NumPy array", build_arr, "json.dumps(tolist)",
      peer("json.dumps({'values': arr.tolist()}, separators=(',', ':'))"));
  row("build from 1e6 float64 NumPy array", build_arr, "orjson.dumps(numpy)",
      peer("orjson_mod().dumps({'values': arr}, option=orjson_mod().OPT_SERIALIZE_NUMPY)"));
  const double build_list =
      best_of([&] { zq::charts::kwargs_to_chart_config("", nullptr, lst, std::nullopt, nullptr); });
  row("build from a list of 1e6 floats", build_list, "json.dumps",
      peer("json.dumps({'values': lst}, separators=(',', ':'))"));
  row("build from a list of 1e6 floats", build_list, "orjson.dumps", peer("orjson_mod().dumps({'values': lst})"));
  return 0;
}
