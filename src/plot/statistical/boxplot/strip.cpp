// Strip style: jittered dots over a dashed median line, no box.
#include <cmath>

#include "plot/statistical/boxplot/common.hpp"
#include "plot/statistical/boxplot/renderers.hpp"
#include "plot/statistical/boxplot/shapes.hpp"
#include "plot/statistical/common/jitter.hpp"

namespace zq::plot {

namespace {

// Dot k of all dots in drawing order came from the category drawn at i; its
// card in input order is the dot's place among the dots of the unsorted
// categories.
std::vector<size_t> dot_sources(const BoxCategories& cats) {
  const size_t n = cats.stats.size();
  std::vector<size_t> first(n);  // first dot index of each source category
  std::vector<size_t> count_of_source(n);
  for (size_t i = 0; i < n; ++i) count_of_source[cats.source[i]] = cats.stats[i].count;
  size_t total = 0;
  for (size_t k = 0; k < n; ++k) {
    first[k] = total;
    total += count_of_source[k];
  }
  std::vector<size_t> out;
  out.reserve(total);
  for (size_t i = 0; i < n; ++i)
    for (size_t k = 0; k < cats.stats[i].count; ++k) out.push_back(first[cats.source[i]] + k);
  return out;
}

}  // namespace

std::string boxplot_render_strip(const BoxplotOptions& o) {
  std::optional<UprightPage> page = box_upright_begin(o);
  if (!page) return {};
  BoxFrame& f = page->frame;
  const int32_t h = sat_i32(0.34 * f.slot);
  uint64_t state = 0xDEADBEEFCAFEBABEULL;  // carried from category to category
  uint64_t dot = 0;  // every dot has its own card index, in drawing order
  box_for_each_slot(*page, o.palette, [&](const UprightSlot& s) {
    const std::string label = xml_escaped(s.label);
    MarkWriter w(f.canvas.out);
    const int32_t ym = box_frame_y(f, s.stats.median);
    boxplot_write_colour_line(w, sat_sum(int64_t{s.cx} - h), ym, sat_sum(int64_t{s.cx} + h), ym, s.colour,
                              "\" stroke-opacity=\"0.65\" stroke-width=\"1.6\" stroke-dasharray=\"4,3\"/>");
    for (double v : s.sample) {
      if (!std::isfinite(v)) continue;  // no dot, and the generator stays put
      const double u = jitter_unit(state);
      const int32_t dx = sat_i32((((u - 0.5) * (h * 1.6)) * o.jitter) * 1.5);
      w.lit("<circle data-idx=\"");
      w.end(put_u64(w.begin(24), dot++));
      w.lit("\" data-lbl=\"");
      put_raw_text(w, label);
      w.lit("\" data-y=\"").end(put_kept_data_value(w.begin(kDataValueRoom), v));
      w.lit("\" cx=\"").i32(sat_sum(int64_t{s.cx} + dx)).lit("\" cy=\"").i32(box_frame_y(f, v));
      w.lit("\" r=\"3\" fill=\"#").hex6(s.colour);
      w.lit("\" fill-opacity=\"0.6\" stroke=\"#fff\" stroke-width=\"0.6\"/>");
    }
  });
  const std::string hover =
      o.hover_items.empty() ? std::string("[]") : box_hover_json(o.hover_items, dot_sources(page->cats));
  return box_upright_finish(*page, o, o.palette, hover);
}

}  // namespace zq::plot
