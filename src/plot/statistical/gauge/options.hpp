// Gauges: one reading on a dial in eight styles (the concentric style also
// a second reading).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class GaugeStyle : uint8_t { Basic, Radial, Arc270, Sleek, Tick, Segmented, Glow, Concentric };

struct GaugeOptions {
  std::string_view title;
  std::span<const html::HoverItem> hover_items;
  std::string_view label;
  double value = 0.0;
  double min_val = 0.0;
  double max_val = 100.0;
  std::optional<double> comparison;  // drawn by the concentric style only
  int32_t width = 400;
  int32_t height = 300;
  GaugeStyle variant = GaugeStyle::Basic;
};

// The family's styles: the one table the parser and the dispatcher read.
using GaugeStyles = StyleTable<GaugeStyle, std::string (*)(const GaugeOptions&)>;
extern const GaugeStyles kGaugeStyles;

// Whole word, byte for byte; any other word is the basic style.
GaugeStyle gauge_parse_variant(std::string_view word);
std::string gauge_render_variant(const GaugeOptions& o);

std::string render_gauge_basic(const GaugeOptions& o);
std::string render_gauge_radial(const GaugeOptions& o);
std::string render_gauge_arc270(const GaugeOptions& o);
std::string render_gauge_sleek(const GaugeOptions& o);
std::string render_gauge_tick(const GaugeOptions& o);
std::string render_gauge_segmented(const GaugeOptions& o);
std::string render_gauge_glow(const GaugeOptions& o);
std::string render_gauge_concentric(const GaugeOptions& o);

}  // namespace zq::plot
