// The density family's options record and its groups, read by the
// estimation functions and every density renderer.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/hover.hpp"

namespace zq::plot {

enum class KdeStyle : uint8_t {
  Basic = 0,
  Outline = 1,
  Stepped = 2,
  Rug = 3,
  Histogram = 4,
  Normalized = 5,
  Cumulative = 6,
  Gradient = 7,
};

struct KdeGroup {
  std::string name;
  std::vector<double> values;  // input order; non-finite values stay
};

// Bars of the histogram style at most, whatever `bins` asks for.
inline constexpr int64_t kKdeMaxBins = 10000;

struct KdeOptions {
  std::string_view title;
  std::string_view x_title;
  std::string_view y_title = "Density";
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::vector<KdeGroup> groups;
  std::span<const uint32_t> palette;  // empty: the default colours
  double bandwidth = 0.0;             // 0 or below: the automatic rule
  uint64_t grid_points = 80;
  int64_t bins = 0;
  int32_t width = 900;
  int32_t height = 420;
  uint8_t fill_alpha = 50;
  KdeStyle style = KdeStyle::Basic;
  bool gridlines = false;
  bool filled = true;
};

}  // namespace zq::plot
