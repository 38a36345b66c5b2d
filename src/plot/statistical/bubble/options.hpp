// The bubble family's options, style words and dispatcher: one circle per
// (x, y) point, its radius linear in the absolute size.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class BubbleVariant : uint8_t { Basic, Categorical, Gradient, Labeled, Outlined, Negative, Plasma, Deluxe };

// Views into the command's options, valid while the page is written.
struct BubbleOptions {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::span<const double> x_values;
  std::span<const double> y_values;
  std::span<const double> sizes;
  std::span<const std::string> categories;
  std::span<const std::string> labels;
  std::span<const double> color_values;
  std::span<const uint32_t> palette;  // empty: the default palette
  double min_radius = 4.0;
  double max_radius = 40.0;
  double stroke_width = 1.5;
  int32_t width = 900;
  int32_t height = 500;
  uint32_t color_hex = 0;  // 0: no colour given
  uint32_t color_low = 0x6366F1;
  uint32_t color_high = 0xF43F5E;
  BubbleVariant variant = BubbleVariant::Basic;
  uint8_t theme_id = 0;
  // What the page shows behind the picture, for the texts drawn on it.
  uint32_t page_background = 0xffffff;
  bool gridlines = false;
  int32_t view_margin = 0;  // px a Chart margin draws the plot inside its area on every side
};

// The family's styles: the one table the parser and the dispatcher read.
using BubbleStyles = StyleTable<BubbleVariant, std::string (*)(const BubbleOptions&)>;
extern const BubbleStyles kBubbleStyles;

// Whole word, byte for byte; any other word is the basic style.
BubbleVariant bubble_parse_variant(std::string_view word);
// The page of the style the theme, the variant and the categories choose;
// "" without bubbles.
std::string dispatch_bubble_style(const BubbleOptions& o);

// The basic style: the categorical drawing when the bubbles have categories.
std::string render_bubble_plain(const BubbleOptions& o);
std::string render_bubble_basic(const BubbleOptions& o);
std::string render_bubble_categorical(const BubbleOptions& o);
std::string render_bubble_gradient(const BubbleOptions& o);
std::string render_bubble_labeled(const BubbleOptions& o);
std::string render_bubble_negative(const BubbleOptions& o);
std::string render_bubble_outlined(const BubbleOptions& o);
std::string render_bubble_deluxe(const BubbleOptions& o);
std::string render_bubble_plasma(const BubbleOptions& o);

}  // namespace zq::plot
