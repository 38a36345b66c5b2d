// chart_variants, params, demo and demos: fresh Python objects from the
// families' descriptors on every call.
#include "bindings/python/call.hpp"
#include "bindings/python/ref.hpp"
#include "lib/variant_catalogue.hpp"

namespace zq::lib {

using py::Call;
using py::Ref;

namespace {

// Takes over the caller's reference to the value: the dict adds references of its own, and both
// local ones are dropped on return or on a throw.
void set_item(PyObject* dict, std::string_view key, PyObject* value_new_ref) {
  Ref value = Ref::steal(value_new_ref);
  Ref k = Ref::steal(py::new_text(key));
  py::check_status(PyDict_SetItem(dict, k.get(), value.get()));
}

// A slot takes over the reference new_text returns, so nothing is released per item. If new_text
// throws midway, the list is freed with its remaining slots still null, which Python lists allow.
template <class Texts>
PyObject* text_list(const Texts& items) {
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(items.size()))));
  Py_ssize_t i = 0;
  for (std::string_view item : items) PyList_SET_ITEM(list.get(), i++, py::new_text(item));
  return list.release();
}

// Sets the Python error first and then throws, so that the C++ stack unwinds with the KeyError
// already pending.
[[noreturn]] void raise_key_error(const std::string& message) {
  Ref text = Ref::steal(py::new_text(message));
  PyErr_SetObject(PyExc_KeyError, text.get());
  throw py::ErrorAlreadySet{};
}

}  // namespace

PyObject* chart_variants_body(Call&) {
  Ref out = Ref::steal(py::check(PyDict_New()));
  for (const plot::FamilyDescriptor* family : variant_catalogue()) {
    Ref entry = Ref::steal(py::check(PyDict_New()));
    set_item(entry.get(), "default", py::new_text(family->default_style));
    Ref variants = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(family->styles.size()))));
    for (size_t i = 0; i < family->styles.size(); ++i) {
      Ref v = Ref::steal(py::check(PyDict_New()));
      set_item(v.get(), "key", py::new_text(family->styles[i].key));
      set_item(v.get(), "aliases", text_list(family->styles[i].aliases));
      PyList_SET_ITEM(variants.get(), static_cast<Py_ssize_t>(i), v.release());
    }
    set_item(entry.get(), "variants", variants.release());
    set_item(out.get(), family->name, entry.release());
  }
  return out.release();
}

// Builds the whole table, kind to variant to arguments, and only then narrows it by the arguments.
// Without a chart the full table is returned and a variant given alone has no effect.
PyObject* params_body(Call& call) {
  std::optional<std::string_view> chart = call.opt_text("chart");
  std::optional<std::string_view> variant = call.opt_text("variant");
  Ref outer = Ref::steal(py::check(PyDict_New()));
  for (const DemoSample& s : chart_demo_samples()) {
    Ref kind = Ref::steal(py::new_text(s.kind));
    PyObject* inner = PyDict_GetItemWithError(outer.get(), kind.get());
    if (inner == nullptr) {
      // A null result means either a missing key or a failed lookup; only a pending error tells
      // them apart.
      if (PyErr_Occurred()) py::throw_current_error();
      Ref fresh = Ref::steal(py::check(PyDict_New()));
      py::check_status(PyDict_SetItem(outer.get(), kind.get(), fresh.get()));
      // The pointer stays valid after `fresh` goes out of scope because the outer dict now holds
      // its own reference.
      inner = fresh.get();
    }
    set_item(inner, s.variant, py::new_text(s.arguments));
  }
  if (!chart) return outer.release();
  Ref kind = Ref::steal(py::new_text(*chart));
  PyObject* inner = PyDict_GetItemWithError(outer.get(), kind.get());
  if (inner == nullptr) {
    if (PyErr_Occurred()) py::throw_current_error();
    raise_key_error("unknown chart '" + std::string(*chart) + "'");
  }
  // `inner` is only borrowed from `outer`, which is freed on return, so a reference of its own is
  // taken first.
  if (!variant) return Ref::borrow(inner).release();
  Ref key = Ref::steal(py::new_text(*variant));
  PyObject* text = PyDict_GetItemWithError(inner, key.get());
  if (text == nullptr) {
    if (PyErr_Occurred()) py::throw_current_error();
    raise_key_error("unknown variant '" + std::string(*variant) + "' for '" + std::string(*chart) + "'");
  }
  return Ref::borrow(text).release();
}

// An absent variant means "basic". An unknown pair raises ValueError here, where params raises
// KeyError.
PyObject* demo_body(Call& call) {
  std::string_view chart = call.text("chart");
  std::string_view variant = call.opt_text("variant").value_or("basic");
  const DemoSample* sample = demo_code_sample(chart, variant);
  if (sample == nullptr) py::raise_value_error(unknown_demo_message(chart, variant));
  return py::new_text(demo_code_for(*sample));
}

PyObject* demos_body(Call&) {
  std::vector<std::string_view> kinds = demo_kinds();
  return text_list(kinds);
}

}  // namespace zq::lib
