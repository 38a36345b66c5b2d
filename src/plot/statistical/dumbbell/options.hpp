// The dumbbell family's options, style words and dispatcher: a start and an
// end value per row on one horizontal value axis.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class DumbbellStyle : uint8_t { Basic, Arrow, Delta, Barbell, Glow, Dotted, Ranked };

// Views into the call's options record, valid while the command runs.
struct DumbbellOptions {
  std::string_view title;
  std::string_view start_name = "Start";
  std::string_view end_name = "End";
  std::string_view x_label;
  std::string_view y_label;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> labels;
  std::span<const double> start_values;
  std::span<const double> end_values;
  std::span<const uint32_t> palette;
  int32_t width = 1000;
  int32_t height = 500;
  DumbbellStyle style = DumbbellStyle::Basic;
  bool gridlines = false;
  int32_t view_margin = 0;  // px a Chart margin draws the plot inside its area on every side
};

// The family's styles: the one table the parser and the dispatcher read.
using DumbbellStyles = StyleTable<DumbbellStyle, std::string (*)(const DumbbellOptions&)>;
extern const DumbbellStyles kDumbbellStyles;

// Whole word, byte for byte; any other word is the basic style.
DumbbellStyle dumbbell_parse_variant(std::string_view word);
// The page of the options' style; "" without rows.
std::string dumbbell_render_variant(const DumbbellOptions& o);

std::string dumbbell_render_basic(const DumbbellOptions& o);
std::string dumbbell_render_arrow(const DumbbellOptions& o);
std::string dumbbell_render_delta(const DumbbellOptions& o);
std::string dumbbell_render_barbell(const DumbbellOptions& o);
std::string dumbbell_render_glow(const DumbbellOptions& o);
std::string dumbbell_render_dotted(const DumbbellOptions& o);
std::string dumbbell_render_ranked(const DumbbellOptions& o);

}  // namespace zq::plot
