// The options record every pie style reads. It owns nothing: lists and texts
// view the command's data for the length of one render call.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class PieStyle : uint8_t {
  Basic = 0, Donut, Exploded, Subplots, Proportional, Half, Kpi, Nested, Pattern
};

struct PieOptions {
  std::string_view title;
  std::string_view sort_order = "none";
  // The order Chart.sort_by asked (empty: none): the single pies draw their
  // slices in it, each slice keeping the colour, pull and card it was drawn
  // with under `sort_order`.
  std::string_view view_order;
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> labels;
  std::span<const double> values;
  std::span<const uint32_t> palette;  // 0xRRGGBB; empty: the default colours
  std::span<const double> pull;
  std::span<const std::vector<double>> series;
  std::span<const std::string> subplot_titles;
  std::string_view center_text;
  std::string_view center_subtext;
  std::span<const double> secondary_values;
  std::span<const std::string> secondary_labels;
  std::string_view pattern;
  double inner_radius_ratio = 0.0;
  double min_label_frac = 0.04;
  uint64_t subplot_cols = 0;
  int32_t width = 720;
  int32_t height = 440;
  PieStyle style = PieStyle::Basic;
  bool show_pct = true;
  bool proportional = false;
  // What the page shows behind the picture: the title, legend and centre
  // texts are written in the colour that reads on it.
  uint32_t page_background = 0xffffff;
};

// The family's styles: the one table the parser and the dispatcher read.
using PieStyles = StyleTable<PieStyle, std::string (*)(const PieOptions&)>;
extern const PieStyles kPieStyles;

// The style a word names (exact bytes, case-sensitive); anything else basic.
PieStyle pie_parse_variant(std::string_view word);

}  // namespace zq::plot
