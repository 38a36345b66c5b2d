// Basic, density and highlight: every row in its palette colour, differing
// only in how the row is stroked.
#include "plot/statistical/parallel/stroked.hpp"

namespace zq::plot {

namespace {

constexpr StrokePass kBasic[] = {{4, 0.12}, {1.8, 0.7}, {3, 0.85, true}};
constexpr StrokePass kDensity[] = {{5, 0.06}, {2, 0.18}};
constexpr StrokePass kHighlighted[] = {{6, 0.18}, {2.4, 0.95}, {4, 1, true}};
constexpr StrokePass kDimmed[] = {{1, 0.35}};
constexpr uint32_t kDimmedColour = 0xCBD5E1;

html::PageText render_with(const ParallelOptions& o, std::span<const StrokePass> passes) {
  return parallel_render_stroked(
      o, [&](const ParallelRanges&, size_t i) { return RowStroke{parallel_colour(o, i), parallel_index(i), passes}; },
      [&](ChartCanvas& page, const ParallelRanges& r) { parallel_write_series_legend(page, o, r); });
}

}  // namespace

html::PageText render_parallel_basic(const ParallelOptions& o) { return render_with(o, kBasic); }

html::PageText render_parallel_density(const ParallelOptions& o) { return render_with(o, kDensity); }

html::PageText render_parallel_highlight(const ParallelOptions& o) {
  // An absent or negative index highlights the first row; one past the drawn
  // rows highlights none.
  const size_t h = o.highlight_index > 0 ? static_cast<size_t>(o.highlight_index) : 0;
  return parallel_render_stroked(
      o,
      [&](const ParallelRanges&, size_t i) {
        if (i == h) return RowStroke{parallel_colour(o, i), parallel_index(i), kHighlighted};
        return RowStroke{kDimmedColour, parallel_index(i), kDimmed};
      },
      [&](ChartCanvas& page, const ParallelRanges& r) { parallel_write_series_legend(page, o, r); });
}

}  // namespace zq::plot
