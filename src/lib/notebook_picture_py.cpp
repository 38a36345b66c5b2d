#include "lib/chart.hpp"

#include "bindings/python/errors.hpp"
#include "bindings/python/ref.hpp"
#include "html/escape.hpp"
#include "html/page_inspection.hpp"
#include "html/svg_export.hpp"
#include "lib/notebook_frame.hpp"

namespace zq::lib {

namespace {

// Past this size an SVG picture is drawn as a PNG when that comes out
// smaller; past the second, rasterising takes seconds (a world map's
// thousands of paths), so the picture stays the SVG, still no larger than
// the page it stands for.
constexpr size_t kRasterAbove = 128 * 1024;
constexpr size_t kRasterUpTo = 512 * 1024;

// The PNG of the SVG as a data address through cairosvg, or nothing: without
// cairosvg, when it fails, or when the PNG is no smaller than the SVG would
// be. The caller's pending exception, if any, is kept.
std::string png_data_url(std::string_view svg, size_t svg_url_size) {
  PyObject *type = nullptr, *value = nullptr, *tb = nullptr;
  PyErr_Fetch(&type, &value, &tb);
  std::string url;
  if (PyObject* module = PyImport_ImportModule("cairosvg")) {
    py::Ref cairosvg = py::Ref::steal(module);
    py::Ref svg2png = py::Ref::steal(PyObject_GetAttrString(module, "svg2png"));
    py::Ref bytes = py::Ref::steal(PyBytes_FromStringAndSize(svg.data(), static_cast<Py_ssize_t>(svg.size())));
    py::Ref args = py::Ref::steal(PyTuple_New(0));
    py::Ref kwargs = py::Ref::steal(PyDict_New());
    if (svg2png && bytes && args && kwargs && PyDict_SetItemString(kwargs.get(), "bytestring", bytes.get()) == 0) {
      py::Ref png = py::Ref::steal(PyObject_Call(svg2png.get(), args.get(), kwargs.get()));
      char* data = nullptr;
      Py_ssize_t size = 0;
      if (png && PyBytes_AsStringAndSize(png.get(), &data, &size) == 0 &&
          static_cast<size_t>(size) / 3 * 4 + 22 < svg_url_size)
        url = "data:image/png;base64," + charts::base64_encode(std::string_view(data, static_cast<size_t>(size)));
    }
  }
  PyErr_Clear();
  PyErr_Restore(type, value, tb);
  return url;
}

NotebookPicture picture_of(std::string_view page) {
  NotebookPicture picture;
  const html::StaticPicture drawn = notebook_static_picture(page);
  if (drawn.svg.empty()) return picture;
  html::append_svg_data_url(picture.url, html::with_readable_text(drawn.svg));
  if (drawn.svg.size() > kRasterAbove && drawn.svg.size() <= kRasterUpTo) {
    if (std::string png = png_data_url(drawn.svg, picture.url.size()); !png.empty()) picture.url = std::move(png);
  }
  if (drawn.slides > 1) picture.caption = "Slide 1 of " + std::to_string(drawn.slides);
  return picture;
}

}  // namespace

std::string notebook_iframe(std::string_view page) { return notebook_output(page, picture_of(page)); }

}  // namespace zq::lib
