// The ridgeline and bubble 3D charts: densities per named group on one grid,
// and sized points with their sizes scaled to 0 … 1 in the page's `S`.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// Three decimals of s from its exact value, halfway cases to the even digit,
// as the shared fixed form writes them ("-" on every negative value). Below
// 2^42 in magnitude, s = m / 2^k with a 53-bit m, so s * 1000 is the 63-bit
// integer m * 1000 over 2^k: its quotient and remainder round exactly.
void append_scaled(std::string& out, double s) {
  if (std::isinf(s)) {
    out += s < 0 ? "-Infinity" : "Infinity";
    return;
  }
  const double a = std::fabs(s);
  if (!(a < 4398046511104.0)) {  // NaN and large magnitudes
    plot::push_fixed3(out, s);
    return;
  }
  const uint64_t bits = std::bit_cast<uint64_t>(a);
  const auto biased = static_cast<int>(bits >> 52);
  const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (biased ? uint64_t{1} << 52 : 0);
  const int k = biased ? 1075 - biased : 1074;  // a = m / 2^k, k > 10
  uint64_t units = 0;
  if (k < 64) {
    const uint64_t n = m * 1000, whole = n >> k, rest = n & ((uint64_t{1} << k) - 1), half = uint64_t{1} << (k - 1);
    units = whole + (rest > half || (rest == half && (whole & 1)) ? 1 : 0);
  }
  char buf[32];
  char* p = buf;
  if (std::signbit(s)) *p++ = '-';
  p = std::to_chars(p, buf + 24, units / 1000).ptr;
  const auto frac = static_cast<unsigned>(units % 1000);
  p[0] = '.';
  p[1] = static_cast<char>('0' + frac / 100);
  p[2] = static_cast<char>('0' + frac / 10 % 10);
  p[3] = static_cast<char>('0' + frac % 10);
  out.append(buf, p + 4);
}

}  // namespace

std::vector<std::string> format_scaled_values(std::span<const double> values, double offset, double scale) {
  std::vector<std::string> out;
  out.reserve(values.size());
  for (double v : values) {
    std::string t;
    append_scaled(t, (v - offset) / scale);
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
  std::string extra = "var S=[";
  extra.reserve(8 + n * 6);
  for (size_t i = 0; i < n; ++i) {
    if (i) extra += ',';
    append_scaled(extra, (sizes[i] - lo) / range);
  }
  extra += "];";
  return chart3d_options_page(o, kBubble, xs.first(n), ys.first(n), zs.first(n), chart3d_captions(o),
                              view(o.style.color_values), view(o.style.color_labels), plot::kBuildBubble3dChart.size, extra);
}

std::string build_ridgeline3d_chart_impl(std::string_view j) { return ridgeline3d_chart_page(read_command_options(j)); }
std::string build_bubble3d_chart_impl(std::string_view j) { return bubble3d_chart_page(read_command_options(j)); }

}  // namespace zq::charts
