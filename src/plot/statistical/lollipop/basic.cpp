// Basic lollipops: a vertical stem from zero to each value under a head.
#include "plot/statistical/lollipop/common.hpp"

namespace zq::plot {

// The column frame arrives with its scale, gridlines and axis lines already written, so the pins,
// value texts and labels appended here paint over them. Without items the result is an empty
// string, not an empty page.
std::string lollipop_render_basic(const LollipopOptions& o) {
  const auto items = lollipop_apply_sort(o);
  if (!items) return {};
  ColumnFrame f = lollipop_column_frame(o, *items, capped_reserve(items->count, 330, 0));
  LollipopCanvas& c = f.canvas;
  const int32_t bottom = f.axis.bottom();
  {
    const TextLook value_look(kLollipopValueText);
    // The writer appends to c.out, so its block closes before that string is moved into the page.
    MarkWriter w(c.out);
    for (size_t i = 0; i < items->count; ++i) {
      const int32_t cx = f.cx(i), y = f.axis.y(items->values[i]);
      const uint32_t colour = lollipop_item_color(o, *items, i);
      lollipop_write_pin(w, *items, i, kUpright, cx, f.zero_y, y, "1.8\"/>", 5, colour);
      if (o.show_values) {
        // The head has radius 5, so this baseline leaves 4 px above it.
        w.lit("<text x=\"").i32(cx).lit("\" y=\"").i32(sat_sum(int64_t{y} - 9));
        w.lit("\" text-anchor=\"middle\"");
        put_raw_text(w, value_look.spaced());
        w.lit(">");
        items->form.write(w.out(), items->values[i]);
        w.lit("</text>");
      }
      if (f.labels.draws(i)) f.labels.write(w, i, items->labels[i], cx, sat_sum(int64_t{bottom} + 14));
    }
  }
  return lollipop_finish_page(std::move(c.out), o, *items);
}

}  // namespace zq::plot
