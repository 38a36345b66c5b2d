#include "plot/statistical/scatter/symbols.hpp"

#include <array>
#include <vector>

#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

namespace {

constexpr size_t kShapes = 8;  // every MarkerShape
constexpr std::array<MarkerShape, kShapes> kShapeCycle = {MarkerShape::Circle,  MarkerShape::Square, MarkerShape::Diamond,
                                                    MarkerShape::Triangle, MarkerShape::Cross,  MarkerShape::Plus,
                                                    MarkerShape::Star,    MarkerShape::TriangleDown};

MarkerShape cycle_shape(size_t k) { return kShapeCycle[k % kShapeCycle.size()]; }

}  // namespace

std::string scatter_render_symbols(const ScatterOptions& o) {
  ScatterFrame f = scatter_frame_of(o);
  if (f.n == 0) return {};
  const GroupList groups(o.groups, f.n);
  scatter_frame_begin(f, o, sat_sum(int64_t{o.width} - (groups.empty() ? 76 : 216)));
  const uint32_t single = scatter_single_colour(o.color_hex);
  const double stroke = at_least(o.stroke_width, 1.2);
  std::vector<MarkerStamp> stamps;  // by MarkerShape
  for (size_t k = 0; k < kShapes; ++k) stamps.emplace_back(static_cast<MarkerShape>(k), o.point_size, stroke, 0.78);
  {
    MarkWriter w(f.canvas.out);
    for (size_t i = 0; i < f.n; ++i) {
      const bool grouped = !groups.empty() && i < o.groups.size();
      const int32_t g = groups.of(i);
      const size_t k = grouped ? (g < 0 ? 0 : static_cast<size_t>(g)) : i;
      const bool named = i < o.symbols.size() && !o.symbols[i].empty();
      const MarkerShape shape = named ? scatter_marker_shape(o.symbols[i]) : cycle_shape(k);
      const uint32_t colour = grouped ? palette_colour(o.palette, k) : single;
      w.end(put_data_xy(put_group_idx(w.begin(120), i), o.x[i], o.y[i]));
      end_group_start(w, o.groups, i);
      stamps[static_cast<size_t>(shape)].write(w, f.px(o.x[i]), f.py(o.y[i]), colour, colour);
      w.lit("</g>");
    }
    // Each swatch shows its group's cycle shape.
    const auto names = groups.names();
    const uint32_t legend_text = kLegendText.on(o.page_background);
    for (size_t k = 0; k < names.size(); ++k) {
      const int64_t row = 38 + 22 * static_cast<int64_t>(k);
      const uint32_t colour = palette_colour(o.palette, k);
      scatter_write_marker(w, cycle_shape(k), sat_sum(int64_t{o.width} - 142), sat_sum(row + 10), 6.0,
                           {colour, colour, 1.2, 0.85});
      w.lit("<text x=\"").i32(sat_sum(int64_t{o.width} - 128)).lit("\" y=\"").i32(sat_sum(row + 14));
      w.lit("\" font-family=\"Arial,sans-serif\" font-size=\"11\" fill=\"#").hex6(legend_text).lit("\">");
      w.xml(names[k]).lit("</text>");
    }
  }
  return scatter_frame_finish(f, o);
}

}  // namespace zq::plot
