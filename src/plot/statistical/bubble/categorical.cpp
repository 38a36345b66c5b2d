#include "plot/statistical/bubble/frame.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

namespace {

// Its category's place in the list; an empty category the list's length (a
// series no legend entry toggles); past the end of the categories the data
// index.
int32_t series_of(const GroupList& groups, std::span<const std::string> categories, size_t i) {
  if (i >= categories.size()) return sat_sum(static_cast<int64_t>(i));
  const int32_t k = groups.of(i);
  return k >= 0 ? k : static_cast<int32_t>(groups.names().size());
}

}  // namespace

std::string render_bubble_categorical(const BubbleOptions& o) {
  std::optional<BubbleFrame> f = bubble_frame_of(o);
  if (!f) return {};
  const GroupList groups(o.categories, f->count());
  bubble_frame_begin(*f, o, groups.empty() ? kBubbleBasicMargin : kBubbleLegendMargin);
  const std::string width = fixed2_text(o.stroke_width);
  {
    MarkWriter w(f->canvas.out);
    for (size_t i : f->e.order) {
      const int32_t k = series_of(groups, o.categories, i);
      write_bubble_start(w, *f, o, i, k);
      write_bubble_geometry(w, *f, o, i);
      write_bubble_paint(w, palette_colour(o.palette, static_cast<size_t>(k)), "0.6", width);
    }
  }
  write_bubble_legend(f->canvas.out, o, groups.names());
  return bubble_frame_finish(*f, o);
}

}  // namespace zq::plot
