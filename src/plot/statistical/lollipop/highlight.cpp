// Highlight lollipops: one item strong in the highlight colour with its
// value, every other one thin and grey.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "plot/statistical/common/text_extent.hpp"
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

struct ValuePlace {
  int32_t x, y;
  std::string_view anchor;
};

// The value 12 px above its head, or beside the head where it would meet the
// title (bold 15 px, its baseline at 26): right of it, or left near the edge.
ValuePlace value_place(const LollipopOptions& o, std::string_view value, int32_t cx, int32_t y) {
  const double width = 1.1 * text_width_estimate(value, 11);
  const ValuePlace above{cx, sat_sum(int64_t{y} - 12), "middle"};
  const double title_half = o.title.empty() ? -1.0 : 0.55 * text_width_estimate(o.title, 15) + 2;
  const double from_centre = std::fabs(cx - o.width / 2.0);
  if (title_half < 0 || above.y - 9 >= 31 || from_centre >= title_half + width / 2) return above;
  if (cx + 10 + width <= o.width - 2) return {sat_sum(int64_t{cx} + 10), sat_sum(int64_t{y} + 4), "start"};
  return {sat_sum(int64_t{cx} - 10), sat_sum(int64_t{y} + 4), "end"};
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
        lollipop_write_pin(w, *items, i, kUpright, cx, f.zero_y, y, "2.6\"/>", 7, hc);
        std::string value;
        items->form.write(value, items->values[i]);
        const ValuePlace at = value_place(o, value, cx, y);
        w.lit("<text x=\"").i32(at.x).lit("\" y=\"").i32(at.y).lit("\" text-anchor=\"").text(at.anchor);
        w.lit("\"");
        // Its weight before its size, as the page has always had them.
        w.end(put_font_family(w.begin(kTitleFace.size() + 16), kTitleFace));
        w.lit(" font-weight=\"700\" font-size=\"11\" fill=\"#").hex6(hc).lit("\">").text(value).lit("</text>");
      } else {
        lollipop_write_pin(w, *items, i, kUpright, cx, f.zero_y, y, "1.4\" opacity=\"0.7\"/>", 4, kDim);
      }
      if (f.labels.draws(i)) f.labels.write(w, i, items->labels[i], cx, sat_sum(int64_t{bottom} + 14));
    }
  }
  return lollipop_finish_page(std::move(c.out), o, *items);
}

}  // namespace zq::plot
