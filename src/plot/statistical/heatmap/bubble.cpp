// A punch card on a dark canvas: one circle per cell, its area growing with
// the value's magnitude and its colour following the value, with a colour bar.
#include <algorithm>
#include <cmath>

#include "plot/statistical/heatmap/colour_scale.hpp"
#include "plot/statistical/heatmap/renderers.hpp"

namespace zq::plot {

namespace {

int32_t cell_size(int32_t room, size_t count) {
  const int64_t usable = room >= 41 ? room : 40;
  return static_cast<int32_t>(std::max<int64_t>(usable / static_cast<int64_t>(std::min<size_t>(count, INT64_MAX)), 8));
}

double radius(double v, double amax, int32_t s) {
  if (std::isnan(v)) return 1.5;
  return std::max(0.42 * s * std::sqrt(std::min(1.0, std::fabs(v) / amax)), 1.5);
}

}  // namespace

std::string heatmap_render_bubble(const HeatmapOptions& o) {
  const std::optional<HeatmapCells> drawn = heatmap_cells(o);
  if (!drawn) return "";
  const auto& [shape, cells, range] = *drawn;
  const size_t R = shape.rows, C = shape.cols;
  const double amax = range.amax();
  const int32_t W = o.width;
  const int32_t cw = cell_size(sat_sum(int64_t{W} - 190), C);
  const int32_t H = o.height > 0 ? o.height
                                 : sat_sum(int64_t{cw} * static_cast<int64_t>(std::min<size_t>(R, INT32_MAX)) + 140);
  const int32_t ch = cell_size(sat_sum(int64_t{H} - 140), R);
  const int32_t s = std::min(cw, ch);
  auto cx = [&](size_t j) { return sat_sum(int64_t{100} + cw / 2 + static_cast<int64_t>(j) * cw); };
  auto cy = [&](size_t i) { return sat_sum(int64_t{88} + ch / 2 + static_cast<int64_t>(i) * ch); };
  const HeatmapColours colours(o);

  ChartCanvas c = heatmap_begin_page(o.title, W, H, shape.cells() * 200 + 4096, {0x0F172A, 24, 0xF1F5F9});
  {
    MarkWriter w(c.out);
    std::vector<std::string> data_c(C);
    for (size_t j = 0; j < C; ++j) {
      const int32_t x = cx(j);
      w.lit("<text x=\"").i32(x).lit("\" y=\"78\" text-anchor=\"end\" font-family=\"Arial,sans-serif\" "
                                     "font-size=\"10\" fill=\"#cbd5e1\" transform=\"rotate(-40,")
          .i32(x).lit(",78)\">").xml(cut_to_bytes(shape.col_names[j], 14)).lit("</text>");
      data_c[j] = xml_escaped(cut_to_bytes(shape.col_names[j], 16));
    }
    for (size_t i = 0; i < R; ++i) {
      const int32_t y = cy(i);
      w.lit("<text x=\"92\" y=\"").i32(sat_sum(int64_t{y} + 3))
          .lit("\" text-anchor=\"end\" font-family=\"Arial,sans-serif\" font-size=\"10\" fill=\"#cbd5e1\">")
          .xml(cut_to_bytes(o.labels[i], 14)).lit("</text>");
      const std::string data_r = xml_escaped(cut_to_bytes(o.labels[i], 16));
      for (size_t j = 0; j < C; ++j) {
        const size_t k = i * C + j;
        const double v = cells[k];
        char* p = w.begin(MarkWriter::kElementRoom);
        p = put_lit(p, "<circle");
        p = put_cell_data(p, k, v);
        p = put_cell_names(p, data_r, data_c[j]);
        p = put_lit(p, "\" cx=\"");
        p = put_int(p, cx(j));
        p = put_lit(p, "\" cy=\"");
        p = put_int(p, y);
        p = put_lit(p, "\" r=\"");
        p = put_fixed2(p, radius(v, amax, s));
        p = put_lit(p, "\" fill=\"#");
        p = put_hex6(p, colours.colour(heatmap_linear_position(v, range, o.diverging)));
        p = put_lit(p, "\" fill-opacity=\"0.92\" stroke=\"#0a0f1c\" stroke-width=\"0.7\"/>");
        w.end(p);
      }
    }
    const double bar = std::max(static_cast<double>(H) - 140.0, 20.0);
    const double step = bar / 64.0;
    const int32_t bar_x = sat_sum(int64_t{W} - 76);
    const int32_t slice_h = sat_sum(int64_t{sat_i32(step)} + 1);
    for (int m = 0; m < 64; ++m)
      w.lit("<rect x=\"").i32(bar_x).lit("\" y=\"").i32(sat_sum(int64_t{88} + sat_i32(m * step)))
          .lit("\" width=\"16\" height=\"").i32(slice_h).lit("\" fill=\"#").hex6(colours.colour(1.0 - m / 63.0))
          .lit("\"/>");
    for (int q = 0; q <= 4; ++q)
      w.lit("<text x=\"").i32(sat_sum(int64_t{W} - 54)).lit("\" y=\"").i32(sat_sum(int64_t{91} + sat_i32(q * 0.25 * bar)))
          .lit("\" font-family=\"Arial,sans-serif\" font-size=\"9\" fill=\"#cbd5e1\">")
          .fixed2(range.hi - q * 0.25 * (range.hi - range.lo)).lit("</text>");
  }
  return heatmap_finish_page(c, heatmap_hover_json(o.hover_items));
}

}  // namespace zq::plot
