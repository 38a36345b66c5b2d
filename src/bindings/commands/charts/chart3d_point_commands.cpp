// The ridgeline and bubble 3D charts: densities per named group on one grid,
// and sized points with their sizes scaled to 0 … 1 in the page's `S`.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "bindings/commands/charts/chart3d_commands.hpp"
#include "bindings/commands/charts/chart3d_groups.hpp"
#include "bindings/commands/charts/chart3d_page.hpp"
#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::charts {

namespace {

enum : uint8_t { kRidgeline = 6, kBubble = 16 };
constexpr size_t kRidgeGrid = 80;

}  // namespace

std::vector<std::string> format_scaled_values(std::span<const double> values, double offset, double scale) {
  std::vector<std::string> out;
  out.reserve(values.size());
  for (double v : values) {
    const double s = (v - offset) / scale;
    std::string t;
    if (std::isinf(s)) t = s < 0 ? "-Infinity" : "Infinity";
    else plot::push_fixed3(t, s);
    out.push_back(std::move(t));
  }
  return out;
}

// Every value needs a name: `categories`, else `labels` (an empty list given
// as `categories` stays empty); no names draw nothing.
std::string ridgeline3d_chart_page(const All& o) {
  const auto& d = o.data;
  const std::optional<std::vector<std::string>>& names = d.categories ? d.categories : d.labels;
  if (!names || names->empty() || !d.values) return {};
  const std::vector<Chart3dGroup> groups =
      chart3d_group_values(std::span<const std::string>(*names), std::span<const double>(*d.values));
  const std::optional<Chart3dPoints> pts = chart3d_group_densities(groups, kRidgeGrid);
  if (!pts) return {};
  const std::vector<std::string> legend = chart3d_collect_names(groups);
  return chart3d_options_page(o, kRidgeline, pts->x, pts->y, pts->z, chart3d_captions(o), pts->groups, legend);
}

// Sizes from `size`, else `sizes`; the smallest becomes 0 and the largest 1
// (NaN sizes ignored for both ends).
std::string bubble3d_chart_page(const All& o) {
  const auto& d = o.data;
  const auto xs = view(d.x_values), ys = view(d.y_values), zs = view(d.z_values);
  const auto sizes = d.size ? view(d.size) : view(d.sizes);
  const size_t n = std::min({xs.size(), ys.size(), zs.size(), sizes.size()});
  if (n == 0) return {};
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (size_t i = 0; i < n; ++i) {
    if (std::isnan(sizes[i])) continue;
    lo = std::min(lo, sizes[i]);
    hi = std::max(hi, sizes[i]);
  }
  double range = hi - lo;
  if (!(range >= 1e-9)) range = 1e-9;
  const std::vector<std::string> scaled = format_scaled_values(sizes.first(n), lo, range);
  std::string extra = "var S=[";
  extra.reserve(8 + n * 6);
  for (size_t i = 0; i < n; ++i) {
    if (i) extra += ',';
    extra += scaled[i];
  }
  extra += "];";
  return chart3d_options_page(o, kBubble, xs.first(n), ys.first(n), zs.first(n), chart3d_captions(o),
                              view(o.style.color_values), view(o.style.color_labels), 900, extra);
}

std::string build_ridgeline3d_chart_impl(std::string_view j) { return ridgeline3d_chart_page(read_command_options(j)); }
std::string build_bubble3d_chart_impl(std::string_view j) { return bubble3d_chart_page(read_command_options(j)); }

}  // namespace zq::charts
