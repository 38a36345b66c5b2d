// Showing finished charts in a notebook: each chart once per cell.
//
// A chart a builder finishes while an IPython cell runs waits for the cell's
// end; a chart the cell shows itself (as its result, through `display` or
// `show`) or puts into a grid, facet or slideshow leaves the queue, and the
// charts left are shown when the cell is done, or just before its result
// (which comes last). Outside a running cell, and while the cell's output is
// captured, a finished chart is shown at once; without IPython nothing
// happens.
// Every function here is called with the interpreter lock held and never
// fails.
#pragma once
#include "bindings/python/python.hpp"

namespace zq::lib {

// The automatic display of a chart a builder has just made (when
// auto-display is on); returns the chart.
PyObject* finished_chart(PyObject* chart);
// The chart is being shown: its notebook frame was asked for.
void chart_shown(PyObject* chart);
// Every Chart of the sequence now lives inside a composed page.
void charts_composed(PyObject* charts);
// `derived`, made from `source` by a restyling method, takes its place.
void chart_restyled(PyObject* source, PyObject* derived);

// Keeps the caller's pending exception (if any) across work whose failures
// are dropped: what fails inside is cleared at its end.
class DroppedErrors {
 public:
  DroppedErrors() { PyErr_Fetch(&type_, &value_, &tb_); }
  ~DroppedErrors() {
    PyErr_Clear();
    PyErr_Restore(type_, value_, tb_);
  }
  DroppedErrors(const DroppedErrors&) = delete;
  DroppedErrors& operator=(const DroppedErrors&) = delete;

 private:
  PyObject *type_ = nullptr, *value_ = nullptr, *tb_ = nullptr;
};

}  // namespace zq::lib
