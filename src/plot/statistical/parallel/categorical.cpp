// Rows coloured by their group number, with a legend of the groups; without
// one group per drawn row, one colour and one legend entry per series.
#include <string>

#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/parallel/stroked.hpp"

namespace zq::plot {

namespace {

constexpr StrokePass kPasses[] = {{4, 0.1}, {1.6, 0.55}, {2.6, 0.85, true}};

size_t drawn_rows(const ParallelOptions& o) {
  return o.series.size() < o.series_names.size() ? o.series.size() : o.series_names.size();
}

}  // namespace

uint64_t parallel_group_count(const ParallelOptions& o) {
  if (o.category_indices.empty() || o.category_indices.size() != drawn_rows(o)) return 0;
  int64_t largest = 0;
  for (const int32_t g : o.category_indices)
    if (g > largest) largest = g;
  return static_cast<uint64_t>(largest) + 1;
}

html::PageText parallel_render_categorical(const ParallelOptions& o) {
  const uint64_t groups = parallel_group_count(o);
  if (groups > kParallelMaxGroups) return {};
  // Every element of a row carries its colour number as its series, so a
  // group's legend entry toggles exactly that group's rows.
  auto colour_number = [&](size_t i) -> size_t {
    if (groups == 0) return i;
    const int32_t g = o.category_indices[i];
    return g < 1 ? 0 : static_cast<size_t>(g);
  };
  return parallel_render_stroked(
      o,
      [&](const ParallelRanges&, size_t i) {
        const size_t c = colour_number(i);
        return RowStroke{parallel_colour(o, c), parallel_index(c), kPasses};
      },
      [&](ChartCanvas& page, const ParallelRanges& r) {
        if (groups == 0) return parallel_write_series_legend(page, o, r);
        std::string& out = page.out;
        const int32_t x = sat_sum(int64_t{o.width} - r.right + 14);
        std::string name;
        const uint64_t shown = parallel_legend_fit(o, r, static_cast<size_t>(groups));
        for (uint64_t k = 0; k < shown; ++k) {
          name = "group ";
          name += std::to_string(k);
          const int32_t y = sat_sum(int64_t{r.top} + 4 + 20 * static_cast<int64_t>(k));
          svg_write_legend_item(out, parallel_index(k), name, parallel_colour(o, k), x, y, 20);
        }
      });
}

}  // namespace zq::plot
