// The stacked bar, candlestick and heatmap 3D charts: data the page draws
// as solid blocks in the scene cube.
#include <algorithm>
#include <array>
#include <string_view>

#include "bindings/commands/charts/chart3d_commands.hpp"
#include "bindings/commands/charts/chart3d_page.hpp"
#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/option_views.hpp"

namespace zq::charts {

namespace {

enum : uint8_t { kHeatmap = 9, kCandlestick = 10, kStackedBar = 14 };

// Every category of every series is one block, missing numbers included.
constexpr uint64_t kMaxStackedBlocks = uint64_t{1} << 24;

std::string_view nonempty_or(const std::optional<std::string>& v, std::string_view fallback) {
  return v && !v->empty() ? std::string_view(*v) : fallback;
}

}  // namespace

// Point S·i + j is category i of series j (0 where the series is short). A
// flat `values` is the one series when `series` is absent.
std::string stacked_bar3d_chart_page(const All& o) {
  const auto& d = o.data;
  const size_t L = d.labels ? d.labels->size() : 0;
  std::vector<std::vector<double>> one;
  if (!d.series && d.values) one.push_back(*d.values);
  const std::span<const std::vector<double>> series = d.series ? view(d.series) : std::span(one);
  const size_t S = series.size();
  if (L == 0 || S == 0) return {};
  if (static_cast<uint64_t>(L) * S > kMaxStackedBlocks) {
    report_command_error("a stacked bar 3D chart of " + std::to_string(L) + " categories and " + std::to_string(S) +
                         " series has more than " + std::to_string(kMaxStackedBlocks) + " blocks");
    return {};
  }
  std::vector<double> x, y, z, c;
  const size_t n = L * S;
  x.reserve(n);
  y.reserve(n);
  z.reserve(n);
  c.reserve(n);
  for (size_t i = 0; i < L; ++i)
    for (size_t j = 0; j < S; ++j) {
      x.push_back(static_cast<double>(i));
      y.push_back(static_cast<double>(j));
      z.push_back(i < series[j].size() ? series[j][i] : 0.0);
      c.push_back(static_cast<double>(j));
    }
  const auto& s = o.style;
  std::vector<std::string> names = s.series_names ? *s.series_names : std::vector<std::string>(S);
  std::string_view zl = text_or(s.z_label, "Z");
  if (zl == "Z") zl = "Value";
  return chart3d_options_page(o, kStackedBar, x, y, z, {nonempty_or(s.x_label, "Category"), nonempty_or(s.y_label, "Series"), zl},
                              c, names);
}

// Candle k owns points 4k … 4k + 3: open, high, low and close as x, k as y
// and as colour (so its card bears its label), 0 as z.
std::string candlestick3d_chart_page(const All& o) {
  const auto& d = o.data;
  const auto labels = view(d.labels);
  const auto op = view(d.open), hi = view(d.high), lo = view(d.low), cl = view(d.close);
  const size_t n = std::min({labels.size(), op.size(), hi.size(), lo.size(), cl.size()});
  std::vector<double> x, y, c;
  x.reserve(4 * n);
  y.reserve(4 * n);
  for (size_t k = 0; k < n; ++k) {
    x.insert(x.end(), {op[k], hi[k], lo[k], cl[k]});
    y.insert(y.end(), 4, static_cast<double>(k));
  }
  c = y;
  const std::vector<double> z(4 * n, 0.0);
  const auto& s = o.style;
  return chart3d_options_page(o, kCandlestick, x, y, z,
                              {nonempty_or(s.x_label, "Price"), nonempty_or(s.y_label, "Bar"), text_or(s.z_label, "Z")},
                              c, labels);
}

// Cell (r, c) is the point (c, r, value), named "row/column" and coloured by
// its own index so that its card names it. `series` (a positional matrix)
// stands for an absent `matrix`.
std::string heatmap3d_chart_page(const All& o) {
  const auto& d = o.data;
  const auto rows = d.matrix ? view(d.matrix) : view(d.series);
  const auto cols = d.x_labels ? view(d.x_labels) : view(d.labels);
  const auto names = d.categories ? view(d.categories) : view(d.labels);
  const size_t R = std::min(rows.size(), names.size());
  size_t cells = 0;
  for (size_t r = 0; r < R; ++r) cells += std::min(rows[r].size(), cols.size());
  std::vector<double> x, y, z, c;
  std::vector<std::string> cell_names;
  x.reserve(cells);
  y.reserve(cells);
  z.reserve(cells);
  c.reserve(cells);
  cell_names.reserve(cells);
  for (size_t r = 0; r < R; ++r) {
    const size_t K = std::min(rows[r].size(), cols.size());
    for (size_t k = 0; k < K; ++k) {
      c.push_back(static_cast<double>(x.size()));
      x.push_back(static_cast<double>(k));
      y.push_back(static_cast<double>(r));
      z.push_back(rows[r][k]);
      std::string name;
      name.reserve(names[r].size() + 1 + cols[k].size());
      name.append(names[r]).append("/").append(cols[k]);
      cell_names.push_back(std::move(name));
    }
  }
  return chart3d_options_page(o, kHeatmap, x, y, z, chart3d_captions(o), c, cell_names);
}

std::string build_stacked_bar3d_chart_impl(std::string_view j) { return stacked_bar3d_chart_page(read_command_options(j)); }
std::string build_candlestick3d_chart_impl(std::string_view j) { return candlestick3d_chart_page(read_command_options(j)); }
std::string build_heatmap3d_chart_impl(std::string_view j) { return heatmap3d_chart_page(read_command_options(j)); }

}  // namespace zq::charts
