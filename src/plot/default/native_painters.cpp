#include "plot/default/native_painters.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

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

bool drawn(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A missing value (a point that is not finite) gets no marker.
void marker(const ChartPaintInput& in, size_t e, Point at) {
  if (!drawn(at)) return;
  bool lit = in.highlight == e;
  in.painter->circle_filled(at, lit ? 6.0f : 4.0f, element_colour(in, e));
}

viewer::ValueRange range_of(const ChartPaintInput& in) {
  return in.range ? *in.range : viewer::ValueRange{0.0, std::max(in.max_value, 1.0)};
}

std::vector<Point> points_of(const ChartPaintInput& in) {
  return viewer::project_chart_values(in.values, in.visible, range_of(in), in.rect, in.vertical);
}

}  // namespace

void scatter_paint_native(const ChartPaintInput* in) {
  if (in == nullptr || in->visible.empty() || in->palette.empty()) return;
  auto points = points_of(*in);
  for (size_t p = 0; p < points.size(); ++p) marker(*in, in->visible[p], points[p]);
}

// The line breaks at a missing value and goes on from the next one.
void line_paint_native(const ChartPaintInput* in) {
  if (in == nullptr || in->visible.size() < 2 || in->palette.empty()) return;
  auto points = points_of(*in);
  marker(*in, in->visible[0], points[0]);
  for (size_t p = 1; p < points.size(); ++p) {
    size_t e = in->visible[p];
    if (drawn(points[p - 1]) && drawn(points[p]))
      in->painter->line(points[p - 1], points[p], 2.0f, in->palette[e % in->palette.size()]);
    marker(*in, e, points[p]);
  }
}

void bar_paint_native(const ChartPaintInput* in) {
  if (in == nullptr || in->visible.empty() || in->palette.empty()) return;
  const PlotRect& r = in->rect;
  float w = r.max_x - r.min_x, h = r.max_y - r.min_y;
  size_t n = in->visible.size();
  // Each bar stands centred in its band of the plot, the band the window's
  // hover and box selection answer with, so the outer bars stay inside.
  float slot = (in->vertical ? w : h) / static_cast<float>(n);
  float thick = ((in->vertical ? w : h) / static_cast<float>(n)) * 0.6f;
  const viewer::ValueRange range = range_of(*in);
  // Offsets from the near edge: the zero line's, then each value's; held in
  // the plot, a pixel long at least for a value that is not 0.
  auto share = [&](double v) {
    const double f = range.lo == 0.0 ? v / range.hi : range.fraction(v);
    return static_cast<float>(std::clamp(f, 0.0, 1.0));
  };
  const float reach = in->vertical ? h : w;
  const float zero = share(0.0) * reach;
  static const std::string kNoLabel;
  for (size_t p = 0; p < n; ++p) {
    size_t e = in->visible[p];
    const double v = in->values[e];
    float centre = (in->vertical ? r.min_x : r.min_y) + (static_cast<float>(p) + 0.5f) * slot;
    const std::string& label = e < in->labels.size() ? in->labels[e] : kNoLabel;
    Rgba fill = element_colour(*in, e);
    // A missing value keeps its slot and its label, with no bar.
    const bool bar = std::isfinite(v);
    float to = bar ? share(v) * reach : zero;
    if (bar && v != 0 && std::fabs(to - zero) < 1.0f) to = v > 0 ? std::min(zero + 1.0f, reach) : std::max(zero - 1.0f, 0.0f);
    if (in->vertical) {
      if (bar) in->painter->rect_filled({centre - thick / 2, r.max_y - to}, {centre + thick / 2, r.max_y - zero}, fill);
      in->painter->text({centre, r.max_y + 8}, viewer::TextAnchor::CenterTop, label, 10.0f, kLabelColour);
    } else {
      if (bar) in->painter->rect_filled({r.min_x + zero, centre - thick / 2}, {r.min_x + to, centre + thick / 2}, fill);
      in->painter->text({r.min_x - 8, centre}, viewer::TextAnchor::RightCenter, label, 10.0f, kLabelColour);
    }
  }
}

}  // namespace zq::plot
