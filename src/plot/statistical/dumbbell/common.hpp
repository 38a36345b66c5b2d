// What every dumbbell renderer draws from: rows in drawing order, the axis
// range and the series colours; the endpoint circle and the page end.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/default/common.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/value_axis_frame.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/dumbbell/options.hpp"

namespace zq::plot {

struct DumbbellRows {
  size_t count = 0;
  std::vector<std::string> labels;  // drawing order
  std::vector<double> starts;
  std::vector<double> ends;
  DrawOrder order;                  // the row drawn at i came from order.at(i)
  double min = 0.0;
  double max = 1.0;
  double span = 1.0;                // at least 1
  uint32_t start_color = 0x6366f1;
  uint32_t end_color = 0x22d3ee;
  // Planned by dumbbell_plan_rows: the x axis, the one form of the values'
  // data-y, the band the rows share (the plot, or the part of it below
  // the legend where the legend would cover marks) and the row labels.
  ValueAxis axis;
  ValueTextForm form;
  int32_t band_top = 0;
  int32_t band_height = 0;
  int32_t inset = 0;  // px a Chart margin takes from every side of the plot
  LabelFit label_fit;
};

// What the frame needs of a style: the bytes of a row label at most,
// whether a rank number stands in the margin left of the labels, and how
// far its data marks reach from a row's ends (a legend clear of that
// covers none).
struct DumbbellLook {
  size_t cut = 18;
  bool ranked = false;
  int32_t reach = 6;
};

// One row's centre line and its start and end positions.
struct DumbbellRow {
  int32_t y, xs, xe;
};

// Rows = min(labels, start, end), ordered by start value or label; nothing without rows.
std::optional<DumbbellRows> dumbbell_order_rows(const DumbbellOptions& o);
// The axis, the values' form, the band and the labels of the rows.
void dumbbell_plan_rows(const DumbbellOptions& o, DumbbellRows& rows, DumbbellLook look);
DumbbellRow dumbbell_row_geometry(const ChartCanvas& c, const DumbbellRows& rows, size_t i);
// The rows whose labels (ranked: rank numbers) are drawn: every label the
// fit draws, and rank numbers where rows stand far enough apart for them.
bool dumbbell_draws_rank(const DumbbellRows& rows, size_t i);

// `<circle data-idx="2i+series" data-series data-y data-lbl="label (name)" cx cy r fill/>`.
void dumbbell_write_endpoint(ChartCanvas& c, const DumbbellRows& rows, size_t i, int32_t series,
                             std::string_view series_name, int32_t cx, int32_t cy, int32_t r, uint32_t colour);
// Both endpoint circles of row i, the start one first.
void dumbbell_write_endpoints(ChartCanvas& c, const DumbbellOptions& o, const DumbbellRows& rows, size_t i,
                              const DumbbellRow& g, int32_t start_r, int32_t end_r);
// `<circle cx cy r fill="#fff" stroke="#colour" stroke-width/>`: the ring under an endpoint.
void svg_write_ring(std::string& out, int32_t x, int32_t y, int32_t r, uint32_t colour, std::string_view width);
// `<line x1=xs y1=y x2=xe y2=y` (the caller closes it with its stroke).
void dumbbell_open_connector(std::string& out, const DumbbellRow& g);
// A bar covering the change, at least 1 px wide: `<rect x y width height="h"`.
void dumbbell_open_change_bar(std::string& out, const DumbbellRow& g, int32_t height);

// The two-entry legend, "</svg>" and the page tail; the cards follow the
// drawing order (2i and 2i + 1 for drawn row i).
std::string dumbbell_finish_page(ChartCanvas& c, const DumbbellOptions& o, const DumbbellRows& rows);

// The frame: rows (empty text without), the value-axis frame reserving
// row_bytes a row plus the labels of the two circles, `defs` once, then
// `row(canvas, rows, i, geometry)` for every row, then the page.
template <class Row>
std::string render_dumbbell(const DumbbellOptions& o, size_t row_bytes, std::string_view defs, Row&& row,
                            DumbbellLook look = {}) {
  std::optional<DumbbellRows> rows = dumbbell_order_rows(o);
  if (!rows) return {};
  dumbbell_plan_rows(o, *rows, look);
  // Each label is held in memory already, so three times their total
  // (data-lbl, the label and its title) cannot overflow.
  ChartCanvas c = begin_value_axis_frame({o.title, o.x_label, o.y_label, o.width, o.height, o.gridlines, &rows->axis,
                                          rows->count, row_bytes, 3 * total_bytes(rows->labels), rows->inset});
  c.out.append(defs);
  for (size_t i = 0; i < rows->count; ++i) row(c, *rows, i, dumbbell_row_geometry(c, *rows, i));
  return dumbbell_finish_page(c, o, *rows);
}

}  // namespace zq::plot
