// The canvas pages of clustered points: k-means groups with their centres and
// inertia, and DBSCAN groups with the noise as a group of its own. Points
// travel as Base64 of packed 16-bit pixel pairs, one text per group.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::plot {

struct KMeansChartOptions {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  std::span<const double> x;
  std::span<const double> y;
  std::span<const uint32_t> palette;
  uint64_t k = 3;
  uint64_t max_iter = 300;
  double tol = 1e-4;
  uint64_t batch_size = 1000;
  int32_t width = 1000;
  int32_t height = 580;
  bool gridlines = false;
  bool mini_batch = false;
};

// "" without points or with k = 0.
std::string render_kmeans_chart(const KMeansChartOptions& o);

struct DbscanChartOptions {
  std::string_view title;
  std::span<const double> x;
  std::span<const double> y;
  double eps = 0.5;
  uint64_t min_samples = 5;
  std::string_view x_label;
  std::string_view y_label;
  int32_t width = 900;
  int32_t height = 540;
  bool gridlines = false;
  bool normalize = false;
  std::span<const uint32_t> palette;
};

// "" without points.
std::string dbscan_chart_render(const DbscanChartOptions& o);
std::string dbscan_render_canvas(std::string_view heading, std::span<const double> x, std::span<const double> y,
                                 std::span<const int32_t> labels, uint64_t k, std::span<const uint32_t> palette,
                                 std::string_view x_label, std::string_view y_label, int32_t width, int32_t height,
                                 bool gridlines);

// Script literal text for the k-means page: as js_escape_single_quoted, with
// '<' written \x3c.
void kmeans_js_escape(std::string& out, std::string_view text);

}  // namespace zq::plot
