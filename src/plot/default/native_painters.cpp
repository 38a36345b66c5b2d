#include "plot/default/native_painters.hpp"

#include <algorithm>

#include "viewer/viewer_logic.hpp"

namespace zq::plot {
namespace {

using viewer::Point;
using viewer::Rgba;

constexpr Rgba kHighlight{255, 200, 0, 255};
constexpr Rgba kLabelColour{100, 100, 100, 255};

Rgba element_colour(const ChartPaintInput& in, size_t e) {
  if (in.highlight == e) return kHighlight;
  return in.palette[e % in.palette.size()];
}

void marker(const ChartPaintInput& in, size_t e, Point at) {
  bool lit = in.highlight == e;
  in.painter->circle_filled(at, lit ? 6.0f : 4.0f, element_colour(in, e));
}

}  // namespace

void scatter_paint_native(const ChartPaintInput* in) {
  if (in == nullptr || in->visible.empty() || in->palette.empty()) return;
  auto points = viewer::project_chart_values(in->values, in->visible, in->max_value, in->rect, in->vertical);
  for (size_t p = 0; p < points.size(); ++p) marker(*in, in->visible[p], points[p]);
}

void line_paint_native(const ChartPaintInput* in) {
  if (in == nullptr || in->visible.size() < 2 || in->palette.empty()) return;
  auto points = viewer::project_chart_values(in->values, in->visible, in->max_value, in->rect, in->vertical);
  marker(*in, in->visible[0], points[0]);
  for (size_t p = 1; p < points.size(); ++p) {
    size_t e = in->visible[p];
    in->painter->line(points[p - 1], points[p], 2.0f, in->palette[e % in->palette.size()]);
    marker(*in, e, points[p]);
  }
}

void bar_paint_native(const ChartPaintInput* in) {
  if (in == nullptr || in->visible.empty() || in->palette.empty()) return;
  const PlotRect& r = in->rect;
  float w = r.max_x - r.min_x, h = r.max_y - r.min_y;
  size_t n = in->visible.size();
  float slot = (in->vertical ? w : h) / std::max(static_cast<float>(n) - 1.0f, 1.0f);
  float thick = ((in->vertical ? w : h) / static_cast<float>(n)) * 0.6f;
  double scale = std::max(in->max_value, 1.0);
  static const std::string kNoLabel;
  for (size_t p = 0; p < n; ++p) {
    size_t e = in->visible[p];
    auto u = static_cast<float>(in->values[e] / scale);
    float centre = (in->vertical ? r.min_x : r.min_y) + static_cast<float>(p) * slot;
    const std::string& label = e < in->labels.size() ? in->labels[e] : kNoLabel;
    Rgba fill = element_colour(*in, e);
    if (in->vertical) {
      in->painter->rect_filled({centre - thick / 2, r.max_y - u * h}, {centre + thick / 2, r.max_y}, fill);
      in->painter->text({centre, r.max_y + 8}, viewer::TextAnchor::CenterTop, label, 10.0f, kLabelColour);
    } else {
      in->painter->rect_filled({r.min_x, centre - thick / 2}, {r.min_x + u * w, centre + thick / 2}, fill);
      in->painter->text({r.min_x - 8, centre}, viewer::TextAnchor::RightCenter, label, 10.0f, kLabelColour);
    }
  }
}

}  // namespace zq::plot
