// What the multi-line and area charts share: their options (borrowed for
// the call), sorting whole series and keeping the hover cards with them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/hover.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/series.hpp"

namespace zq::plot {

struct SeriesChartOptions {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> labels;  // one per point
  std::span<const SeriesRecord> series;
  std::span<const uint32_t> palette;
  int32_t width = 1100;
  int32_t height = 480;
  bool gridlines = false;
  int32_t view_margin = 0;  // px a Chart margin draws the plot inside its area on every side
};

// The legend column right of the plot, an entry 18 px below the one
// before from (width - 146, 48), names cut at 18 bytes and written at
// `font_size`; wrapped or ended with "+N more" when it would leave the
// picture; `extra` px more for each entry (room for a cut name's "…").
LegendLayout series_chart_legend(const SeriesChartOptions& o, std::span<const std::string_view> names,
                                 double font_size, double extra = 0.0);
// The lowest baseline the category labels may take: above the x title.
int32_t series_chart_label_bottom(const SeriesChartOptions& o);

// The series order of a sort word over the series sums (and names for the
// alphabetical words). Identity for "", "none" and a single series.
std::vector<size_t> series_sort_order(std::span<const SeriesRecord> series, std::string_view word);

// The hover JSON when series of n points each were drawn in `order`: the
// card at s*n + j is the given card order[s]*n + j; cards past them follow.
std::string series_hover_json(std::span<const html::HoverItem> items, std::span<const size_t> order, size_t n);

}  // namespace zq::plot
