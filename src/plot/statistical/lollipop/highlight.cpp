// Highlight lollipops: one item strong in the highlight colour with its
// value, every other one thin and grey.
#include <limits>

#include "plot/statistical/lollipop/common.hpp"

namespace zq::plot {

namespace {

// The given index, or the first of the largest values (a strict scan, so a
// NaN is never chosen and all-NaN gives 0).
size_t highlighted(const LollipopOptions& o, const LollipopItems& items) {
  if (o.highlight_index >= 0) return static_cast<size_t>(o.highlight_index);
  size_t at = 0;
  double best = -std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < items.count; ++i)
    if (items.values[i] > best) {
      best = items.values[i];
      at = i;
    }
  return at;
}

}  // namespace

std::string lollipop_render_highlight(const LollipopOptions& o) {
  const auto items = lollipop_apply_sort(o);
  if (!items) return {};
  ColumnFrame f = lollipop_column_frame(o, *items, capped_reserve(items->count, 330, 0));
  LollipopCanvas& c = f.canvas;
  const int32_t bottom = f.axis.bottom();
  const size_t hl = highlighted(o, *items);
  const uint32_t hc = o.color_hex != 0 ? o.color_hex : 0xef4444;
  constexpr uint32_t kDim = 0xcbd5e1;
  {
    MarkWriter w(c.out);
    for (size_t i = 0; i < items->count; ++i) {
      const int32_t cx = f.cx(i), y = f.axis.y(items->values[i]);
      if (i == hl) {
        lollipop_write_stem_open(w, *items, i, cx, f.zero_y, cx, y, hc);
        w.lit("2.6\"/>");
        lollipop_write_head(w, *items, i, cx, y, 7, hc);
        w.lit("<text x=\"").i32(cx).lit("\" y=\"").i32(sat_sum(int64_t{y} - 12));
        w.lit("\" text-anchor=\"middle\" font-family=\"-apple-system,Arial,sans-serif\" font-weight=\"700\" "
              "font-size=\"11\" fill=\"#").hex6(hc).lit("\">");
        items->form.write(w.out(), items->values[i]);
        w.lit("</text>");
      } else {
        lollipop_write_stem_open(w, *items, i, cx, f.zero_y, cx, y, kDim);
        w.lit("1.4\" opacity=\"0.7\"/>");
        lollipop_write_head(w, *items, i, cx, y, 4, kDim);
      }
      if (f.labels.draws(i)) f.labels.write(w, i, items->labels[i], cx, sat_sum(int64_t{bottom} + 14));
    }
  }
  return lollipop_finish_page(std::move(c.out), o, *items);
}

}  // namespace zq::plot
