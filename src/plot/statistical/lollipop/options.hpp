// The lollipop family's options, style words and dispatcher: one stem and
// head per labelled value.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class LollipopVariant : uint8_t { Basic, Cleveland, Diverging, Circular, Highlight, Office };

// Views into the call's options record, valid while the command runs.
struct LollipopOptions {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::string_view legend_position = "right";
  std::span<const std::string> labels;
  std::span<const double> values;
  // Two or more value rows given without `values` (values is then the first):
  // the Cleveland style draws each row as a series with a legend entry,
  // named by series_names (else "S1", "S2", ...); the other styles draw the
  // first row.
  std::span<const std::vector<double>> series;
  std::span<const std::string> series_names;
  std::span<const std::string> color_groups;  // used only when as long as the items
  std::span<const uint32_t> palette;          // empty: every item in color_hex
  int32_t width = 900;
  int32_t height = 480;
  uint32_t color_hex = 0;
  int32_t highlight_index = -1;  // negative: the largest value
  LollipopVariant variant = LollipopVariant::Basic;
  bool gridlines = false;
  int32_t view_margin = 0;  // px a Chart margin draws the plot inside its area on every side
  bool show_values = false;
};

// The family's styles: the one table the parser and the dispatcher read.
using LollipopStyles = StyleTable<LollipopVariant, std::string (*)(const LollipopOptions&)>;
extern const LollipopStyles kLollipopStyles;

// Whole word, byte for byte; any other word is the basic style.
LollipopVariant lollipop_parse_variant(std::string_view word);
// The page of the options' style; "" without items.
std::string lollipop_render_variant(const LollipopOptions& o);

std::string lollipop_render_basic(const LollipopOptions& o);
std::string lollipop_render_cleveland(const LollipopOptions& o);
std::string lollipop_render_diverging(const LollipopOptions& o);
std::string lollipop_render_circular(const LollipopOptions& o);
std::string lollipop_render_highlight(const LollipopOptions& o);
std::string lollipop_render_office(const LollipopOptions& o);

}  // namespace zq::plot
