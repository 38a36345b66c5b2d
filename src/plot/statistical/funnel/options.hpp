// The funnel family's options, style words and dispatcher: one stage per
// label, sized by its value's share of the largest value.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class FunnelStyle : uint8_t { Basic, Stepped, Rounded, Chevron, Gradient, Pyramid, Inverted, Conversion };

// Views into the call's options record, valid while the command runs.
struct FunnelOptions {
  std::string_view title;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> labels;
  std::span<const double> values;
  std::span<const uint32_t> palette;  // empty: the default palette
  int32_t width = 800;
  int32_t height = 480;
  FunnelStyle variant = FunnelStyle::Basic;
  bool show_text = true;
};

// The family's styles: the one table the parser and the dispatcher read.
using FunnelStyles = StyleTable<FunnelStyle, std::string (*)(const FunnelOptions&)>;
extern const FunnelStyles kFunnelStyles;

// Whole word, byte for byte; any other word is the basic style.
FunnelStyle funnel_parse_variant(std::string_view word);
// The page of the options' style; "" without stages.
std::string funnel_render_variant(const FunnelOptions& o);

std::string render_funnel_basic(const FunnelOptions& o);
std::string render_funnel_stepped(const FunnelOptions& o);
std::string render_funnel_rounded(const FunnelOptions& o);
std::string render_funnel_chevron(const FunnelOptions& o);
std::string render_funnel_gradient(const FunnelOptions& o);
std::string render_funnel_pyramid(const FunnelOptions& o);
std::string render_funnel_inverted(const FunnelOptions& o);
std::string render_funnel_conversion(const FunnelOptions& o);

}  // namespace zq::plot
