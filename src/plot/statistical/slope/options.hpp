// The slope family's options, style words and dispatcher: one row per
// category from a value in a left column to a value in a right column.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class SlopeStyle : uint8_t { Basic, Monochrome, Highlighted, Bumps, Curved, Thick, Diverging, Stepped };

// Views into the call's options record, valid while the command runs.
struct SlopeOptions {
  std::string_view title;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> labels;
  std::span<const double> left_values;
  std::span<const double> right_values;
  std::string_view left_label = "Before";
  std::string_view right_label = "After";
  std::span<const uint32_t> palette;  // empty: the default palette
  int32_t width = 700;
  int32_t height = 500;
  SlopeStyle style = SlopeStyle::Basic;
  bool show_text = true;
};

// The family's styles: the one table the parser and the dispatcher read.
using SlopeStyles = StyleTable<SlopeStyle, std::string (*)(const SlopeOptions&)>;
extern const SlopeStyles kSlopeStyles;

// Whole word, byte for byte; any other word is the basic style.
SlopeStyle slope_parse_variant(std::string_view word);
// The page of the options' style; "" without rows.
std::string slope_render_variant(const SlopeOptions& o);

std::string slope_render_basic(const SlopeOptions& o);
std::string slope_render_monochrome(const SlopeOptions& o);
std::string slope_render_highlighted(const SlopeOptions& o);
std::string slope_render_bumps(const SlopeOptions& o);
std::string slope_render_curved(const SlopeOptions& o);
std::string slope_render_thick(const SlopeOptions& o);
std::string slope_render_diverging(const SlopeOptions& o);
std::string slope_render_stepped(const SlopeOptions& o);

}  // namespace zq::plot
