// build_grid / grid: charts composed into one page of inline frames.
#include "bindings/python/call.hpp"
#include "bindings/python/convert.hpp"
#include "bindings/python/held_items.hpp"
#include "lib/chart.hpp"
#include "html/escape.hpp"
#include "lib/global_config.hpp"
#include "lib/grid_page.hpp"
#include "lib/notebook_display.hpp"

#include <memory>
#include <vector>

namespace zq::lib {

using py::Call;

namespace {

// The items of a sequence argument, held for the call (a str refused). A
// length that memory cannot hold is refused before anything is made.
py::HeldItems sequence_items(PyObject* o) {
  py::check_item_sequence(o);
  return py::HeldItems(o);
}

}  // namespace

std::string build_grid_page(const py::HeldItems& charts, const GridLayout& layout) {
  std::vector<std::unique_ptr<py::ReadBorrow>> borrows;
  std::vector<std::string_view> pages;
  py::reserve_items(borrows, charts.count());
  py::reserve_items(pages, charts.count());
  for (PyObject* item : charts) {
    ChartRecord& record = chart_record(item);
    borrows.push_back(std::make_unique<py::ReadBorrow>(item));
    pages.push_back(record.html());
  }
  std::string cells = grid_cells(pages, layout);
  const uint64_t height = grid_page_height(pages, layout);
  std::string title;
  const GridLayout framed = grid_frame_layout(pages, layout, title);
  borrows.clear();
  // The settings go into the grid's own head and body, not into the first
  // embedded page, whose markup sits inside an attribute.
  return grid_fill(apply_global_settings(grid_page_frame(framed, height), global_chart_config()), cells);
}

PyObject* build_grid_body(Call& call) {
  const py::HeldItems charts = call.convert("charts", sequence_items);
  GridLayout layout;
  layout.cols = call.u64("cols");
  layout.gap = call.i32("gap");
  layout.bg_color = call.text("bg_color");
  layout.title = call.text("title");
  if (call.present("cell_height")) {
    int32_t h = call.convert("cell_height", py::to_i32);
    if (h < 0) py::raise_value_error("argument 'cell_height': a cell height may not be negative");
    layout.cell_height = static_cast<uint32_t>(h);
  }
  if (!html::css_value_is_safe(layout.bg_color))
    py::raise_value_error("argument 'bg_color': a CSS value may not contain '<', '>', '{', '}' or ';'");
  PyObject* grid = chart_into_py(build_grid_page(charts, layout));
  // The charts are shown inside the grid, not once more on their own.
  charts_composed(call.arg("charts"));
  return finished_chart(grid);
}

}  // namespace zq::lib
