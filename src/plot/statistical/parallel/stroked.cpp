/*
 * Draws a whole page for styles that differ only in how a row is stroked and which legend follows.
 * The ranges come first and gate the rest: without them neither callback runs. Rows are written
 * after the axes and the legend after the rows, so later parts paint over earlier ones.
 */
#include "plot/statistical/parallel/stroked.hpp"

namespace zq::plot {

html::PageText parallel_render_stroked(const ParallelOptions& o, const std::function<RowStroke(const ParallelRanges&, size_t)>& stroke_of,
                                    const std::function<void(ChartCanvas&, const ParallelRanges&)>& legend) {
  const std::optional<ParallelRanges> r = parallel_axis_ranges(o);
  if (!r) return {};
  ChartCanvas page = parallel_write_header(o, *r);
  std::string& out = page.out;
  parallel_write_axes(out, o, *r);
  parallel_write_rows(page, *r, r->axis_count + 2, (r->axis_count + 2) * 160, [&](std::string& part, size_t i) {
    // The passes repeat the row's points: they are formatted once.
    thread_local ParallelRowText text;
    text.build(*r, o.series[i]);
    // Rows can run on pool threads, so this callback must not change shared state without its own
    // locking.
    const RowStroke s = stroke_of(*r, i);
    const int32_t idx = parallel_index(i);
    MarkWriter w(part);
    for (const StrokePass& pass : s.passes) {
      if (pass.markers)
        parallel_write_markers(w, text, s.colour, pass.width_or_radius, pass.opacity, idx, s.series);
      else
        parallel_write_polylines(w, text, s.colour, pass.width_or_radius, pass.opacity, idx, o.series_names[i],
                                 s.series);
    }
  });
  legend(page, *r);
  return parallel_finish_page(page, o);
}

}  // namespace zq::plot
