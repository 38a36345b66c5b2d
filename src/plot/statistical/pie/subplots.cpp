/*
 * Draws one pie per series in a grid, with a single legend along the bottom of the picture. The
 * slice names are settled first, then the grid and each series' total; every cell then becomes a
 * PieLayout that the shared pie body writer draws. The names and palette serve all cells, so a
 * slice position means the same in each pie and in the legend. The proportional form takes the
 * same path with one flag set on a copy of the options.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ml/model_selection/string_list.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/pie/core.hpp"
#include "plot/statistical/pie/renderers.hpp"
#include "plot/statistical/pie/style.hpp"

namespace zq::plot {

namespace {

// A column count asked for is taken as it is, even above the number of pies. Otherwise 1 or 2 pies
// share a row, 3 or 4 take two columns and more take three. The result divides later, so count
// must not be 0 when nothing is asked.
uint64_t grid_columns(uint64_t asked, size_t count) {
  if (asked > 0) return asked;
  if (count <= 2) return count;
  return count <= 4 ? 2 : 3;
}

// The names along the bottom, while they fit in the picture's width; a name
// cut to 18 bytes ends in "…". Names that find no room are counted in
// "+N more" at the row's end.
void write_shared_legend(std::string& out, std::span<const std::string> names, std::span<const uint32_t> palette,
                         int32_t W, int32_t H, uint32_t page_background) {
  constexpr size_t kNameCut = 18;
  std::vector<int64_t> xs;  // where each listed entry starts, and where the next would
  xs.push_back(12);
  for (size_t i = 0; i < names.size(); ++i) {
    // Six px per byte of the cut name plus 36 for swatch and gaps: a 5-byte name at 12 puts the
    // next entry at 12 + 30 + 36 = 78.
    const int64_t next = xs.back() + 6 * static_cast<int64_t>(cut_to_bytes(names[i], kNameCut).size()) + 36;
    // Stopping at the first name without room keeps the listed names a prefix, so one number tells
    // which are left out.
    if (next > int64_t{W} - 12) break;
    xs.push_back(next);
  }
  size_t shown = xs.size() - 1;
  std::string more;
  if (shown < names.size()) {
    // "+N more" needs its own room at the row's end.
    more = "+" + std::to_string(names.size() - shown) + " more";
    // Each dropped entry frees its place for the count, whose text is measured again because it
    // can grow, as from "+9 more" to "+10 more". At 0 only the count remains.
    while (shown > 0 && static_cast<double>(xs[shown]) + text_width_estimate(more, 11) > W - 12.0) {
      --shown;
      more = "+" + std::to_string(names.size() - shown) + " more";
    }
  }
  const uint32_t ink = style_record().legend.ink.on(page_background);
  for (size_t i = 0; i < shown; ++i) {
    const int64_t x = xs[i];
    out.append("<g data-legend=\"1\" data-series=\"");
    push_u64(out, i);
    out.append("\"><rect x=\"");
    push_int(out, sat_sum(x));
    out.append("\" y=\"");
    push_int(out, sat_sum(int64_t{H} - 21));
    out.append("\" width=\"12\" height=\"12\" rx=\"3\" fill=\"");
    push_colour(out, palette_colour(palette, i));
    out.append("\"/><text x=\"");
    push_int(out, sat_sum(x + 16));
    out.append("\" y=\"");
    push_int(out, sat_sum(int64_t{H} - 11));
    out.push_back('"');
    push_font(out, kPieLegendEntryFont);
    out.append(" fill=\"");
    push_colour(out, ink);
    out.append("\">");
    append_cut_label(out, names[i], kNameCut);
    out.append("</text></g>");
  }
  if (shown < names.size()) {
    const std::vector<std::string_view> all(names.begin(), names.end());
    svg_write_more_text(out, sat_sum(xs[shown]), sat_sum(int64_t{H} - 11), all, shown, 11);
  }
}

}  // namespace

// Names count from 1 while the range is zero-based and half-open: 0 to 3 gives S1, S2, S3. An
// empty range gives no names.
std::vector<std::string> pie_subplot_default_labels(size_t first, size_t end) {
  std::vector<std::string> out;
  for (size_t i = first; i < end; ++i) {
    std::string name = "S";
    push_u64(name, i + 1);
    out.push_back(std::move(name));
  }
  return out;
}

// Labels, when given, decide the number even if a series is longer.
size_t pie_subplot_slots(const PieOptions& o) {
  if (!o.labels.empty()) return o.labels.size();
  size_t longest = 0;
  for (const auto& s : o.series) longest = std::max(longest, s.size());
  return longest;
}

std::string pie_render_subplots(const PieOptions& o) {
  // Also keeps count above 0, which the divisions by the column count rely on.
  if (o.series.empty()) return pie_render_basic(o);
  size_t longest = 0;
  for (const auto& s : o.series) longest = std::max(longest, s.size());
  const std::vector<std::string> names =
      o.labels.empty() ? pie_subplot_default_labels(0, longest) : ml::clone_string_list(o.labels);
  const size_t count = o.series.size();
  const uint64_t cols = grid_columns(o.subplot_cols, count);
  const uint64_t rows = count / cols + (count % cols != 0);  // no sum that a huge column count could wrap
  const int32_t W = o.width < 421 ? 420 : o.width;
  const int32_t H = o.height < 321 ? 320 : o.height;
  const double grid_top = o.title.empty() ? 8.0 : 30.0;

  // Room for the slices the cells really draw.
  size_t slices = 0;
  for (const auto& s : o.series) slices += std::min(s.size(), names.size());
  std::string out;
  out.reserve(slices * 380 + 2048);
  svg_open(out, W, H);
  pie_write_title(out, W, o.title, o.page_background);

  std::vector<double> totals(count, 0.0);
  double largest = 0.0;
  for (size_t k = 0; k < count; ++k) {
    for (double v : o.series[k]) totals[k] += pie_counted_value(v);
    largest = std::max(largest, totals[k]);
  }
  // With all totals at 0 the ratio below would be 0 / 0; this floor makes it 0.
  largest = std::max(largest, 1e-9);
  const double cell_w = (W - 20.0) / static_cast<double>(cols);
  // The 40 px taken off the bottom hold the legend row.
  const double cell_h = (H - grid_top - 40.0) / static_cast<double>(rows);

  for (size_t k = 0; k < count; ++k) {
    const std::span<const double> series = o.series[k];
    const size_t m = std::min(series.size(), names.size());
    PieLayout L;
    L.cell_title = k < o.subplot_titles.size() ? std::string_view(o.subplot_titles[k]) : std::string_view();
    L.frame_left = 10.0 + static_cast<double>(k % cols) * cell_w;
    L.frame_top = grid_top + static_cast<double>(k / cols) * cell_h;
    L.frame_width = cell_w;
    L.frame_height = cell_h;
    L.inner_ratio = o.inner_radius_ratio;
    // Area grows with the square of the radius, so the root makes area follow the total: a quarter
    // of the largest total gets half the radius. The 0.15 floor keeps very small pies visible.
    L.radius_scale = o.proportional ? std::max(std::sqrt(totals[k] / largest), 0.15) : 1.0;
    L.show_legend = false;
    L.show_cell_title = !L.cell_title.empty();
    // Each cell gets its own run of numbers: with 4 names the third pie starts at 8. No cell draws
    // more slices than there are names, so runs can't overlap.
    L.card_offset = k * names.size();
    pie_write_body(out, o, std::span<const std::string>(names).first(m), series.first(m), {}, L);
  }
  write_shared_legend(out, names, o.palette, W, H, o.page_background);
  out.append("</svg>");
  return out;
}

std::string pie_render_proportional(const PieOptions& o) {
  PieOptions copy = o;
  copy.proportional = true;
  return pie_render_subplots(copy);
}

}  // namespace zq::plot
