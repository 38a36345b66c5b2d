#include "plot/statistical/scatter/labeled.hpp"

#include <optional>
#include <vector>

#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

std::string scatter_render_labeled(const ScatterOptions& o) {
  ScatterFrame f = scatter_frame_of(o);
  if (f.n == 0) return {};
  // Groups colour the points here; there is no legend.
  const GroupList groups(o.groups, f.n);
  scatter_frame_begin(f, o, kScatterPlainRight);
  const MarkerStamp stamp(scatter_marker_shape(o.symbol), o.point_size, o.stroke_width, 0.7);
  const uint32_t single = scatter_single_colour(o.color_hex);
  // Labels in point order, each 5 px above its marker; one that would cover
  // a label before it is left out and its point names itself in its card.
  std::vector<std::optional<PointLabel>> labels(std::min(f.n, o.labels.size()));
  {
    const int32_t lift = sat_i32(o.point_size);
    TextBoxes taken;
    for (size_t i = 0; i < labels.size(); ++i) {
      if (o.labels[i].empty()) continue;
      const int32_t ly = sat_sum(int64_t{f.bottom()} - (int64_t{f.rise(o.y[i])} + lift) - 5);
      labels[i] = plan_point_label(taken, o.labels[i], 20, f.px(o.x[i]), ly, o.width);
    }
  }
  {
    MarkWriter w(f.canvas.out);
    for (size_t i = 0; i < f.n; ++i) {
      const int32_t g = groups.of(i);
      const uint32_t colour = o.groups.empty() ? single : palette_colour(o.palette, g < 0 ? 0 : static_cast<size_t>(g));
      w.end(put_group_idx(w.begin(48), i));
      if (i < labels.size() && labels[i] && !labels[i]->drawn) w.lit(" data-lbl=\"").xml(o.labels[i]).lit("\"");
      w.lit(">");
      stamp.write(w, f.px(o.x[i]), f.py(o.y[i]), colour, colour);
      w.lit("</g>");
    }
    // After every marker, so that they lie above all of them.
    for (const auto& l : labels)
      if (l && l->drawn) write_point_label(w, *l);
  }
  return scatter_frame_finish(f, o);
}

}  // namespace zq::plot
