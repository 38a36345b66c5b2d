#include "lib/png_export.hpp"

#include "bindings/python/convert.hpp"
#include "bindings/python/errors.hpp"
#include "bindings/python/file_save.hpp"
#include "bindings/python/ref.hpp"

namespace zq::lib {

void export_png_file(std::string_view svg, std::string_view path, double scale) {
  PyObject* module = PyImport_ImportModule("cairosvg");
  if (module == nullptr) {
    PyErr_Clear();
    py::raise(PyExc_ImportError, "PNG export requires cairosvg: pip install cairosvg");
  }
  py::Ref cairosvg = py::Ref::steal(module);
  py::Ref svg2png = py::Ref::steal(py::check(PyObject_GetAttrString(cairosvg.get(), "svg2png")));
  py::Ref svg_obj = py::Ref::steal(py::new_text(svg));
  py::Ref args = py::Ref::steal(py::check(PyTuple_Pack(1, svg_obj.get())));
  py::Ref kwargs = py::Ref::steal(py::check(PyDict_New()));
  py::Ref scale_obj = py::Ref::steal(py::new_float(scale));
  py::check_status(PyDict_SetItemString(kwargs.get(), "scale", scale_obj.get()));
  // The PNG comes back as bytes rather than cairosvg writing the target
  // itself, so the save replaces the file whole or not at all.
  py::Ref png = py::Ref::steal(py::check(PyObject_Call(svg2png.get(), args.get(), kwargs.get())));
  char* bytes = nullptr;
  Py_ssize_t size = 0;
  py::check_status(PyBytes_AsStringAndSize(png.get(), &bytes, &size));
  py::save_file_whole(path, std::string_view(bytes, static_cast<size_t>(size)));
}

}  // namespace zq::lib
