// Circular lollipops: items clockwise from the top, stems from the ring of 0
// (the inner radius unless a value is negative) in proportion to their
// values, labels outside the outer ring.
#include <algorithm>
#include <cmath>

#include "plot/statistical/common/cut_label.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/lollipop/common.hpp"

namespace zq::plot {

namespace {

// `lead{x}mid{y}`, both numbers in the two-decimal form.
template <size_t A, size_t B>
void put_xy(MarkWriter& w, const char (&lead)[A], double x, const char (&mid)[B], double y) {
  w.lit(lead).fixed2(x).lit(mid).fixed2(y);
}

}  // namespace

std::string lollipop_render_circular(const LollipopOptions& o) {
  const auto items = lollipop_apply_sort(o);
  if (!items) return {};
  // The whole canvas is the plot area.
  LollipopCanvas c = lollipop_open_svg(o, 0, 0, 0, 0, capped_reserve(items->count, 420, 0));
  const double cx = o.width * 0.5;
  // A margin draws the ring that much smaller on every side, about its centre.
  double cy = o.height * 0.5 + 10, R = std::min(c.width, c.height) * 0.42;
  // The labels ring the stems 16 px out: the top one stays below the
  // title's line, the bottom one above the picture's foot; where the ring
  // would pass either, it shrinks to the room between them.
  {
    const double top = o.title.empty() ? 10.0 : 37.0, foot = o.height - 8.0;
    if (cy - (R + 16) < top || cy + (R + 16) > foot) {
      cy = 0.5 * (top + foot);
      R = std::max(std::min(0.5 * (foot - top) - 16, R), 8.0);
    }
  }
  const double r0 = 0.32 * R, reach = R - r0, L = R + 16;
  const double lo = items->min < 0 ? items->min : 0.0, hi = items->max > 1 ? items->max : 1.0;
  double span = hi - lo > 1 ? hi - lo : 1.0;
  // Values that would fill less than a twentieth of the unit scale (1e-6)
  // take the scale from the lowest to the largest instead.
  if (items->max > lo && items->max - lo < 0.05 * span) span = items->max - lo;
  // Stems grow from the ring of 0: outward for values above it, inward below.
  const double r_zero = std::clamp(-lo / span, 0.0, 1.0) * reach + r0;
  const size_t n = items->count;
  // Every k-th label, where neighbours around the ring would cover each other.
  double widest = 0.0;
  for (std::string_view l : items->labels) widest = std::max(widest, cut_label_width(l, 12, 10));
  const double pitch = 6.283185307179586 * L / static_cast<double>(n);
  // A ring of no size (a canvas of 0 or less) has room for one label.
  const size_t every = widest + 4 <= pitch  ? 1
                       : !(pitch > 0.0)     ? std::max<size_t>(n, 1)
                                            : static_cast<size_t>(std::min(std::ceil((widest + 4) / pitch), 1e9));
  {
    const TextLook ring_look(kLollipopRingText);
    MarkWriter w(c.out);
    for (int k = 1; k <= 4; ++k) {
      put_xy(w, "<circle cx=\"", cx, "\" cy=\"", cy);
      w.lit("\" r=\"").fixed2(k * reach * 0.25 + r0);
      w.lit("\" fill=\"none\" stroke=\"#e5e7eb\" stroke-width=\"0.6\" stroke-dasharray=\"2,3\"/>");
    }
    if (lo < 0) {
      put_xy(w, "<circle cx=\"", cx, "\" cy=\"", cy);
      w.lit("\" r=\"").fixed2(r_zero).lit("\" fill=\"none\"");
      push_stroke(w.out(), style_record().zero_line);
      w.lit("/>");
    }
    for (size_t i = 0; i < n; ++i) {
      const double theta = static_cast<double>(i) * 6.283185307179586 / static_cast<double>(n) - 1.5707963267948966;
      const double cs = std::cos(theta), sn = std::sin(theta);
      double t = (items->values[i] - lo) / span;
      if (t < 0) t = 0;
      if (t > 1) t = 1;  // NaN stays NaN
      const double r = t * reach + r0;
      const uint32_t colour = lollipop_item_color(o, *items, i);
      w.lit("<line");
      lollipop_write_hover_attrs(w, *items, i);
      put_xy(w, " x1=\"", r_zero * cs + cx, "\" y1=\"", r_zero * sn + cy);
      put_xy(w, "\" x2=\"", cs * r + cx, "\" y2=\"", r * sn + cy);
      w.lit("\" stroke=\"#").hex6(colour).lit("\" stroke-width=\"2.4\" stroke-linecap=\"round\"/>");
      put_xy(w, "<circle cx=\"", cs * r + cx, "\" cy=\"", r * sn + cy);
      w.lit("\" r=\"5\" fill=\"#").hex6(colour).lit("\"/>");
      // The ring closes: the last label drawn stands a whole step before the first.
      if (i % every != 0 || (every > 1 && i + every > n)) continue;
      put_xy(w, "<text x=\"", cs * L + cx, "\" y=\"", sn * L + cy + 3);
      w.lit("\" text-anchor=\"middle\"");
      put_raw_text(w, ring_look.spaced());
      w.lit(">");
      // A cut label ends in an ellipsis, its whole text in a title.
      write_cut_label(w, items->labels[i], 12);
      w.lit("</text>");
    }
  }
  return lollipop_finish_page(std::move(c.out), o, *items);
}

}  // namespace zq::plot
