// The waterfall family's options, style words and dispatcher: signed changes
// drawn as bars floating between running totals.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class WaterfallVariant : uint8_t { Basic, Stepped, Lollipop, Arrowed, Delta, Horizontal };

// Views into the call's options record, valid while the command runs.
struct WaterfallOptions {
  std::string_view title;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> labels;
  std::span<const double> values;
  int32_t width = 900;
  int32_t height = 480;
  WaterfallVariant variant = WaterfallVariant::Basic;
  bool gridlines = false;
  bool show_text = true;
  // What a Chart method asks the renderer to draw: the share of each slot
  // left empty between bars (negative: the style's own thickness) and the
  // room taken from every side of the plot.
  double bar_gap = -1;
  int32_t margin = 0;
};

// The family's styles: the one table the parser and the dispatcher read.
using WaterfallStyles = StyleTable<WaterfallVariant, std::string (*)(const WaterfallOptions&)>;
extern const WaterfallStyles kWaterfallStyles;

// Whole word, byte for byte; any other word is the basic style.
WaterfallVariant waterfall_parse_variant(std::string_view word);
// The page of the options' style; "" without items.
std::string waterfall_render_variant(const WaterfallOptions& o);

std::string render_waterfall_basic(const WaterfallOptions& o);
std::string render_waterfall_stepped(const WaterfallOptions& o);
std::string render_waterfall_lollipop(const WaterfallOptions& o);
std::string render_waterfall_arrowed(const WaterfallOptions& o);
std::string render_waterfall_delta(const WaterfallOptions& o);
std::string render_waterfall_horizontal(const WaterfallOptions& o);

}  // namespace zq::plot
