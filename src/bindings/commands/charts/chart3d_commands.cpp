/*
 * Turns parsed chart options into 3D pages for scatter, bar, line, radar, lollipop, dumbbell, KDE,
 * violin and DBSCAN charts. The page functions shape the option lists into parallel x, y and z
 * arrays, add colour numbers and names where the chart has them, and end in chart3d_options_page
 * through page_of. Colour numbers computed here are positions in the names list sent with them, so
 * both must be built in the same order. The arrays travel as spans, so their owners must live
 * until the page text is built. The build functions at the end only parse JSON first.
 */
#include "bindings/commands/charts/chart3d_commands.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "bindings/commands/charts/chart3d_groups.hpp"
#include "bindings/commands/charts/chart3d_page.hpp"
#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/default/canvas_page.hpp"
#include "plot/default/scatter/dbscan_engine.hpp"

namespace zq::charts {

namespace {

// Modes of the scene script.
enum : uint8_t { kScatter = 0, kBar = 1, kLine = 2, kRadar = 3, kLollipop = 4, kKde = 5, kViolin = 8, kDumbbell = 11 };

// Owned columns of points: each step pushes to all four lists together, so one index means the
// same point in each. `c` holds the colour number.
struct Points3d {
  std::vector<double> x, y, z, c;
};

// Leaves the size and extra script of chart3d_options_page at their defaults, so the charts here
// share one fallback size.
std::string page_of(const All& o, uint8_t mode, std::span<const double> x, std::span<const double> y,
                    std::span<const double> z, const std::array<std::string_view, 3>& axes,
                    std::span<const double> colours, std::span<const std::string> labels) {
  return chart3d_options_page(o, mode, x, y, z, axes, colours, labels);
}

std::array<std::string_view, 3> captions(const All& o) { return chart3d_captions(o); }

// Heights from `z_values`, else `values`; absent x and y lie at 0 … n − 1
// and 0, so a plain list of values still draws.
struct Coordinates {
  std::span<const double> x, y, z;
  std::vector<double> x_store, y_store;
};
Coordinates coordinates_of(const All& o) {
  const auto& d = o.data;
  Coordinates c;
  c.z = d.z_values ? view(d.z_values) : view(d.values);
  if (d.x_values) c.x = view(d.x_values);
  else {
    c.x_store.resize(c.z.size());
    for (size_t i = 0; i < c.z.size(); ++i) c.x_store[i] = static_cast<double>(i);
    // Taken only after the store has its final size, since a later resize could move the buffer
    // and leave the span dangling.
    c.x = c.x_store;
  }
  if (d.y_values) c.y = view(d.y_values);
  else {
    c.y_store.assign(c.z.size(), 0.0);
    c.y = c.y_store;
  }
  return c;
}

// Scatter, bar and line: `labels` stand in for absent colour labels, and
// then each point takes its own index as colour, so its card names it.
std::string basic3d(const All& o, uint8_t mode) {
  Coordinates c = coordinates_of(o);
  const auto& s = o.style;
  std::span<const std::string> labels = s.color_labels ? view(s.color_labels) : view(o.data.labels);
  // Declared outside the branch because `colours` may point into it until the page is built.
  std::vector<double> indices;
  std::span<const double> colours = view(s.color_values);
  // Explicit colour values or colour labels win, so indices are made only when both are missing.
  // With labels A, B, C the second point gets colour 1, which is B's position.
  if (!s.color_values && !s.color_labels && o.data.labels) {
    indices.resize(c.z.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<double>(i);
    colours = indices;
  }
  return page_of(o, mode, c.x, c.y, c.z, captions(o), colours, labels);
}

// Each series is one sheet at y = its index, its spokes on a circle; scaled
// by its largest magnitude so no series flattens the others.
Points3d radar_points(std::span<const std::vector<double>> series, size_t drawn, size_t axes) {
  Points3d p;
  for (size_t i = 0; i < drawn; ++i) {
    const std::vector<double>& v = series[i];
    double f = 0.0;
    // NaN never compares greater, so it cannot become the scale. The scan covers the whole series,
    // including values past the last axis.
    for (double x : v)
      if (std::fabs(x) > f) f = std::fabs(x);
    // The floor keeps an all-zero series from dividing by zero: its points all land on the centre.
    const double divisor = std::max(f, 1e-9);
    // A short series draws only the spokes it has, and values beyond the axis count get no point.
    const size_t m = std::min(v.size(), axes);
    for (size_t j = 0; j < m; ++j) {
      // Spoke j lies j / axes of a full turn round: with 4 axes, spoke 1 is a quarter turn, so its
      // value falls on z and x is about 0.
      const double angle = static_cast<double>(j) * 6.283185307179586 / static_cast<double>(axes);
      // The sign survives scaling: {2, -4} gives radii 0.5 and -1, and a negative radius lands on
      // the opposite side of the centre.
      const double r = v[j] / divisor;
      p.x.push_back(std::cos(angle) * r);
      p.y.push_back(static_cast<double>(i));
      p.z.push_back(std::sin(angle) * r);
      p.c.push_back(static_cast<double>(i));
    }
  }
  return p;
}

// Shared by KDE and violin: groups the values by name, then samples each group's density at `grid`
// positions. The legend is read from the same group list that numbers the points, so colour g
// finds name g.
std::string density3d(const All& o, uint8_t mode, std::optional<std::span<const std::string>> names, size_t grid) {
  std::optional<std::span<const double>> values;
  if (o.data.values) values = view(o.data.values);
  const std::vector<Chart3dGroup> groups = chart3d_group_values(names, values);
  const std::optional<Chart3dPoints> pts = chart3d_group_densities(groups, grid);
  // No sample in any group means no page, reported as empty text.
  if (!pts) return {};
  const std::vector<std::string> legend = chart3d_collect_names(groups);
  return page_of(o, mode, pts->x, pts->y, pts->z, captions(o), pts->groups, legend);
}

// Borrows the vector without copying, so the argument must be a member of the options and not a
// temporary.
std::optional<std::span<const std::string>> names_of(const std::optional<std::vector<std::string>>& v) {
  if (!v) return std::nullopt;
  return std::span<const std::string>(*v);
}

}  // namespace

std::string scatter3d_chart_page(const All& o) { return basic3d(o, kScatter); }
std::string bar3d_chart_page(const All& o) { return basic3d(o, kBar); }
std::string line3d_chart_page(const All& o) { return basic3d(o, kLine); }

std::string radar3d_chart_page(const All& o) {
  // An `axes` list that is present but empty still wins over `labels`, and then nothing is drawn.
  const auto axes = o.data.axes ? view(o.data.axes) : view(o.data.labels);
  if (axes.empty()) return {};
  const auto series = view(o.data.series);
  std::vector<std::string> names;
  // Given names also limit the series: 3 series with 2 names draw 2. Without names, one blank per
  // series keeps the minimum below from dropping any.
  if (o.style.series_names) names = *o.style.series_names;
  else names.assign(series.size(), std::string());
  const Points3d p = radar_points(series, std::min(series.size(), names.size()), axes.size());
  return page_of(o, kRadar, p.x, p.y, p.z, captions(o), p.c, names);
}

std::string lollipop3d_chart_page(const All& o) {
  Coordinates c = coordinates_of(o);
  const auto& s = o.style;
  const std::span<const std::string> labels = s.color_labels ? view(s.color_labels) : view(o.data.labels);
  // Passes no colour numbers, unlike basic3d, which can derive them from the labels.
  return page_of(o, kLollipop, c.x, c.y, c.z, captions(o), {}, labels);
}

// Item i becomes one point with its start as x, its index as y and its end as z, so one point
// carries both ends of the dumbbell. The shortest of the three lists sets how many items are
// drawn.
std::string dumbbell3d_chart_page(const All& o) {
  const auto labels = view(o.data.labels);
  const auto start = view(o.data.start), end = view(o.data.end);
  const size_t n = std::min({labels.size(), start.size(), end.size()});
  Points3d p;
  for (size_t i = 0; i < n; ++i) {
    p.x.push_back(start[i]);
    p.y.push_back(static_cast<double>(i));
    p.z.push_back(end[i]);
    p.c.push_back(static_cast<double>(i));
  }
  const auto& s = o.style;
  // An empty y label counts as missing here and also falls back to "Item".
  const std::string_view y_name = s.y_label && !s.y_label->empty() ? std::string_view(*s.y_label) : "Item";
  const std::array<std::string_view, 3> axes = {text_or(s.series_name_start, "Start"), y_name,
                                                text_or(s.series_name_end, "End")};
  return page_of(o, kDumbbell, p.x, p.y, p.z, axes, p.c, labels);
}

std::string kde3d_chart_page(const All& o) { return density3d(o, kKde, names_of(o.data.categories), 120); }

// `categories` wins over `labels` whenever it is present. If it is empty, chart3d_group_values
// puts all values in one group called "Series".
std::string violin3d_chart_page(const All& o) {
  const auto names = o.data.categories ? names_of(o.data.categories) : names_of(o.data.labels);
  return density3d(o, kViolin, names, 100);
}

std::string dbscan3d_chart_page(const All& o) {
  const auto& s = o.style;
  const auto xs = view(o.data.x_values), ys = view(o.data.y_values), zs = view(o.data.z_values);
  const size_t n = std::min({xs.size(), ys.size(), zs.size()});
  // Copies, because normalising overwrites them and the options are read-only. Cutting to the
  // shortest list keeps every row below complete.
  std::array<std::vector<double>, 3> axes = {std::vector<double>(xs.begin(), xs.begin() + n),
                                             std::vector<double>(ys.begin(), ys.begin() + n),
                                             std::vector<double>(zs.begin(), zs.begin() + n)};
  // Scaling each axis by its own extent comes before clustering, so `eps` is then measured in
  // scaled units. The page plots these same scaled coordinates.
  if (s.normalize.value_or(false) && n > 0) {
    for (std::vector<double>& a : axes) {
      const plot::canvas::Extent e = plot::canvas::extent_of(a);
      for (double& v : a) v = (v - e.min) / e.range();
    }
  }
  std::vector<std::vector<double>> rows(n);
  // Clustering wants one row per point, while the page wants one list per axis, so both layouts
  // are kept.
  for (size_t i = 0; i < n; ++i) rows[i] = {axes[0][i], axes[1][i], axes[2][i]};
  const plot::DbscanResult r = plot::dbscan_labels_rows(rows, s.eps.value_or(0.5), s.min_samples.value_or(5));
  // Noise is the class after the last cluster.
  const double k = static_cast<double>(r.n_clusters);
  std::vector<double> classes(n);
  // Negative labels mean noise. With 2 clusters, labels 0, 1, -1 become classes 0, 1, 2, matching
  // "Cluster 1", "Cluster 2", "Noise" in the names below.
  for (size_t i = 0; i < n; ++i) classes[i] = r.labels[i] < 0 ? k : static_cast<double>(r.labels[i]);
  std::vector<std::string> names;
  names.reserve(r.n_clusters + 1);
  for (uint64_t c = 0; c < r.n_clusters; ++c) names.push_back("Cluster " + std::to_string(c + 1));
  // Added even when no point is noise, and it must stay last because the noise class equals the
  // cluster count.
  names.push_back("Noise");
  return page_of(o, kScatter, axes[0], axes[1], axes[2], captions(o), classes, names);
}

std::string build_scatter3d_chart_impl(std::string_view j) { return scatter3d_chart_page(read_command_options(j)); }
std::string build_bar3d_chart_impl(std::string_view j) { return bar3d_chart_page(read_command_options(j)); }
std::string build_line3d_chart_impl(std::string_view j) { return line3d_chart_page(read_command_options(j)); }
std::string build_radar3d_chart_impl(std::string_view j) { return radar3d_chart_page(read_command_options(j)); }
std::string build_lollipop3d_chart_impl(std::string_view j) { return lollipop3d_chart_page(read_command_options(j)); }
std::string build_dumbbell3d_chart_impl(std::string_view j) { return dumbbell3d_chart_page(read_command_options(j)); }
std::string build_kde3d_chart_impl(std::string_view j) { return kde3d_chart_page(read_command_options(j)); }
std::string build_violin3d_chart_impl(std::string_view j) { return violin3d_chart_page(read_command_options(j)); }
std::string build_dbscan_chart_3d_impl(std::string_view j) { return dbscan3d_chart_page(read_command_options(j)); }

}  // namespace zq::charts
