// A Chart's notebook display: its bundle ("text/html" with the live page and
// its picture, "text/plain"), and the picture in an output of its own beside
// it for the exporters that show no image inside "text/html". The picture is
// made at the first display of a Chart and kept with it: a Chart's page
// never changes, so neither does its picture.
#include "lib/chart.hpp"

#include "bindings/python/errors.hpp"
#include "bindings/python/ref.hpp"
#include "lib/notebook_display.hpp"
#include "lib/notebook_frame.hpp"

#include <optional>

namespace zq::lib {

using py::Ref;

struct NotebookPictureCache {
  NotebookPicture picture;
  Ref beside;  // the "image/svg+xml" text of the output beside, made at its first use
};

namespace {

const NotebookPictureCache& cached_picture(const ChartRecord& r) {
  if (!r.picture) {
    auto cache = std::make_shared<NotebookPictureCache>();
    cache->picture = r.drawn_at_load ? notebook_picture_drawn_at_load(r.html()) : notebook_picture(r.html());
    r.picture = std::move(cache);
  }
  return *r.picture;
}

// The output's text: written straight into the str where it is ASCII (no
// second copy of a large page), else made from its UTF-8.
PyObject* output_text(std::string_view page, const NotebookPicture& picture, bool beside) {
  if (const size_t n = notebook_output_ascii_size(page, picture, beside); n > 0) {
    Ref str = Ref::steal(py::check(PyUnicode_New(static_cast<Py_ssize_t>(n), 127)));
    write_notebook_output_ascii(reinterpret_cast<char*>(PyUnicode_1BYTE_DATA(str.get())), page, picture, beside);
    return str.release();
  }
  return py::new_text(notebook_output(page, picture, beside));
}

std::string chart_repr(std::string_view page) { return "ZavaRoza.Chart(" + std::to_string(page.size()) + " bytes)"; }

// Where IPython stands while it asks a Chart for its bundle: inside its
// `display` (with the display's id and whether it updates an output), in
// the display hook showing a cell's result, or neither (a caller of its
// own, who gets the bundle alone).
struct DisplayCall {
  bool inside = false;
  Ref display_id;  // the str, or none
  bool update = false;
};

bool frame_is(PyFrameObject* frame, const char* module, const char* function) {
  Ref code = Ref::steal(reinterpret_cast<PyObject*>(PyFrame_GetCode(frame)));
  Ref globals = Ref::steal(PyFrame_GetGlobals(frame));
  PyObject* name = globals ? PyDict_GetItemString(globals.get(), "__name__") : nullptr;
  PyObject* co_name = reinterpret_cast<PyCodeObject*>(code.get())->co_name;
  return name != nullptr && PyUnicode_Check(name) && PyUnicode_CompareWithASCIIString(name, module) == 0 &&
         PyUnicode_CompareWithASCIIString(co_name, function) == 0;
}

DisplayCall display_call() {
  DisplayCall call;
  PyFrameObject* frame = PyEval_GetFrame();
  Ref held = Ref::borrow(reinterpret_cast<PyObject*>(frame));
  for (int depth = 0; frame != nullptr && depth < 24; ++depth) {
    if (frame_is(frame, "IPython.core.displayhook", "__call__")) {
      call.inside = true;
      return call;
    }
    if (frame_is(frame, "IPython.core.display_functions", "display")) {
      call.inside = true;
      // The display's id, as `display` has put it into its transient data,
      // and its update flag, among its keywords.
      Ref locals = Ref::steal(PyFrame_GetLocals(frame));
      PyObject* transient = locals ? PyMapping_GetItemString(locals.get(), "transient") : nullptr;
      if (transient == nullptr) PyErr_Clear();
      Ref t = Ref::steal(transient);
      if (t && PyDict_Check(t.get()))
        if (PyObject* id = PyDict_GetItemString(t.get(), "display_id"); id && PyUnicode_Check(id))
          call.display_id = Ref::borrow(id);
      PyObject* kwargs = locals ? PyMapping_GetItemString(locals.get(), "kwargs") : nullptr;
      if (kwargs == nullptr) PyErr_Clear();
      Ref k = Ref::steal(kwargs);
      if (k && PyDict_Check(k.get()))
        if (PyObject* update = PyDict_GetItemString(k.get(), "update")) call.update = PyObject_IsTrue(update) == 1;
      PyErr_Clear();
      return call;
    }
    frame = PyFrame_GetBack(frame);
    held = Ref::steal(reinterpret_cast<PyObject*>(frame));
  }
  return call;
}

// Whether an include/exclude list (None: no list) lets "image/svg+xml" through.
bool lets_picture_through(PyObject* include, PyObject* exclude) {
  Ref key = Ref::steal(PyUnicode_FromString("image/svg+xml"));
  if (!key) return false;
  if (include && include != Py_None && PySequence_Contains(include, key.get()) != 1) return false;
  if (exclude && exclude != Py_None && PySequence_Contains(exclude, key.get()) == 1) return false;
  return true;
}

// Publishes the picture as an output of its own, under the display's id
// (a derived one, so that a display handle's update replaces it too).
// Returns whether it was published; any failure is dropped.
bool publish_picture(const NotebookPictureCache& cache, const DisplayCall& call) {
  if (cache.picture.svg.empty()) return false;
  DroppedErrors dropped;
  try {
    if (!cache.beside) {
      const_cast<NotebookPictureCache&>(cache).beside = Ref::steal(py::new_text(picture_beside_text(cache.picture)));
    }
    Ref module = Ref::steal(py::check(PyImport_ImportModule("IPython.display")));
    Ref publish = Ref::steal(py::check(PyObject_GetAttrString(module.get(), "publish_display_data")));
    Ref data = Ref::steal(py::check(PyDict_New()));
    py::check_status(PyDict_SetItemString(data.get(), "image/svg+xml", cache.beside.get()));
    Ref args = Ref::steal(py::check(PyTuple_Pack(1, data.get())));
    Ref kwargs = Ref::steal(py::check(PyDict_New()));
    if (call.display_id) {
      Ref id = Ref::steal(py::check(PyUnicode_FromFormat("%U-zq-picture", call.display_id.get())));
      Ref transient = Ref::steal(py::check(PyDict_New()));
      py::check_status(PyDict_SetItemString(transient.get(), "display_id", id.get()));
      py::check_status(PyDict_SetItemString(kwargs.get(), "transient", transient.get()));
      if (call.update) py::check_status(PyDict_SetItemString(kwargs.get(), "update", Py_True));
    }
    Ref done = Ref::steal(py::check(PyObject_Call(publish.get(), args.get(), kwargs.get())));
    return true;
  } catch (...) {
    return false;
  }
}

PyObject* bundle_of(const ChartRecord& r, bool beside) {
  const NotebookPictureCache& cache = cached_picture(r);
  Ref bundle = Ref::steal(py::check(PyDict_New()));
  Ref html = Ref::steal(output_text(r.html(), cache.picture, beside));
  Ref plain = Ref::steal(py::new_text(chart_repr(r.html())));
  py::check_status(PyDict_SetItemString(bundle.get(), "text/html", html.get()));
  py::check_status(PyDict_SetItemString(bundle.get(), "text/plain", plain.get()));
  return bundle.release();
}

}  // namespace

std::string notebook_iframe(const ChartRecord& r) {
  return notebook_output(r.html(), cached_picture(r).picture, false);
}

PyObject* notebook_iframe_text(const ChartRecord& r) { return output_text(r.html(), cached_picture(r).picture, false); }

PyObject* display_bundle(const ChartRecord& r, PyObject* include, PyObject* exclude) {
  const DisplayCall call = display_call();
  bool beside = false;
  if (call.inside && lets_picture_through(include, exclude)) beside = publish_picture(cached_picture(r), call);
  return bundle_of(r, beside);
}

void ipython_display_chart(PyObject* chart) {
  // The bundle goes out raw: IPython's HTML wrapper warns about every text
  // that holds an iframe, and a warning filter set to "error" would turn
  // each display into an exception.
  Ref module = Ref::steal(py::check(PyImport_ImportModule("IPython.display")));
  Ref display = Ref::steal(py::check(PyObject_GetAttrString(module.get(), "display")));
  Ref bundle;
  {
    py::ReadBorrow borrow(chart);
    const ChartRecord& r = chart_record(chart);
    const bool beside = publish_picture(cached_picture(r), DisplayCall{});
    bundle = Ref::steal(bundle_of(r, beside));
  }
  Ref args = Ref::steal(py::check(PyTuple_Pack(1, bundle.get())));
  Ref kwargs = Ref::steal(py::check(PyDict_New()));
  py::check_status(PyDict_SetItemString(kwargs.get(), "raw", Py_True));
  Ref ignored = Ref::steal(py::check(PyObject_Call(display.get(), args.get(), kwargs.get())));
}

}  // namespace zq::lib
