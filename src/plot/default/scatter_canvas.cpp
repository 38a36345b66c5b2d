// The canvas scatter page: the points' card values packed per colour group
// (canvas_values.hpp), Base64-encoded and drawn by a small inline script
// with a group legend and a nearest-point tooltip.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "html/page.hpp"
#include "core/text/number_text.hpp"
#include "plot/default/canvas_page.hpp"
#include "plot/default/scatter.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

// The range is half-open, and the early return for end <= start also keeps end - start from
// wrapping to a huge reserve.
std::vector<std::string> palette_collect_hex_colors(std::span<const uint32_t> palette, size_t start, size_t end) {
  std::vector<std::string> out;
  if (end <= start) return out;
  out.reserve(end - start);
  for (size_t i = start; i < end; ++i) {
    std::string c;
    push_colour(c, palette_colour(palette, i));
    out.push_back(std::move(c));
  }
  return out;
}

std::string scatter_render_canvas(const CanvasScatterInput& in) {
  const size_t n = std::min(in.x_values.size(), in.y_values.size());
  const bool grouped = !in.color_groups.empty();
  const int32_t W = in.width, H = in.height;
  // The plot starts at y 36, so taking 84 off the height leaves 48 px beneath it: H = 400 gives ph
  // = 316 and a bottom edge at 352.
  const int32_t ph = sat_sum(int64_t{H} - 84);
  const canvas::PageAxes axes =
      canvas::page_axes(in.x_values, in.y_values, 56, sat_sum(int64_t{W} - (grouped ? 246 : 76)), W, in.y_label.empty() ? 0 : 20);
  const int32_t left = axes.left, pw = axes.plot_w;
  const double x_min = axes.min_x, x_max = axes.kept ? axes.ex.max : axes.min_x + axes.range_x, y_min = axes.min_y;
  const double rx = axes.range_x, ry = axes.range_y;

  std::vector<std::string> names, colours;
  std::vector<int32_t> group_of;
  if (grouped) {
    const size_t k = std::min(n, in.color_groups.size());
    group_of.resize(k);
    // The keys view the input's strings, not those in names, whose storage can move as it grows.
    std::unordered_map<std::string_view, int32_t> index;
    for (size_t i = 0; i < k; ++i) {
      // names.size() is read before the new name is added, so groups are numbered by first
      // appearance: "b", "a", "b" gives 0, 1, 0.
      auto [it, added] = index.try_emplace(in.color_groups[i], static_cast<int32_t>(names.size()));
      if (added) names.emplace_back(in.color_groups[i]);
      group_of[i] = it->second;
    }
    colours = palette_collect_hex_colors(in.palette, 0, names.size());
  } else {
    std::string c;
    // Zero counts as no colour given; the palette's first entry, then the fixed colour, stands in.
    push_colour(c, in.color_hex != 0 ? in.color_hex : in.palette.empty() ? 0x6366F1u : in.palette[0]);
    colours.push_back(std::move(c));
  }
  // A grouped chart without points has no names and so no colours; one group is still kept so that
  // counts[0] exists.
  const size_t groups = std::max<size_t>(colours.size(), 1);
  canvas::PageData d;
  const auto [xs, ys] = canvas::read_axes(in.x_values.first(n), rx, in.y_values.first(n), ry);
  // d holds the addresses of these locals, so both must live until write_canvas_page returns.
  d.x = &xs;
  d.y = &ys;
  d.members.resize(groups);
  d.counts.assign(groups, 0);
  // A lone group gets its count but leaves members[0] empty.
  if (groups == 1) {
    d.counts[0] = n;
  } else {
    // Each group's points in input order; the points past the group names
    // belong to the first.
    for (size_t i = 0; i < n; ++i) ++d.counts[i < group_of.size() ? static_cast<size_t>(group_of[i]) : 0];
    // With five points and the groups a, b, a, the counts are 4 and 1, and the member lists become
    // 0, 2, 3, 4 and 1.
    for (size_t g = 0; g < groups; ++g) d.members[g].reserve(d.counts[g]);
    for (size_t i = 0; i < n; ++i)
      d.members[i < group_of.size() ? static_cast<size_t>(group_of[i]) : 0].push_back(static_cast<uint32_t>(i));
  }
  // Stays empty when no fit is possible, and then no curve is added to the page.
  std::optional<CurvePoints> curve;
  if (in.show_regression)
    curve = scatter_fit_regression(in.x_values, in.y_values, in.regression_type, x_min, x_max, y_min, ry, pw, ph);

  d.colours = std::move(colours);
  d.names = std::move(names);
  d.gridlines = in.gridlines;
  d.title = in.title;
  d.x_label = in.x_label;
  d.y_label = in.y_label;
  d.escape = js_escape_single_quoted;
  canvas::write_page_axes_ticks(d.ticks, axes, W);
  // The curve is placed for the plot's corner at (56, 36).
  if (curve)
    for (const auto& [x, y] : *curve) d.curve.emplace_back(sat_sum(int64_t{x} + (left - 56)), y);
  d.note = "n=" + std::to_string(n);
  return canvas::write_canvas_page(
      in.title, {html::next_page_id(), left, 36, pw, ph, W, H, x_min, y_min, rx, ry, n, in.title}, d);
}

}  // namespace zq::plot
