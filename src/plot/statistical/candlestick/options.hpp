// The candlestick family's options, style words and dispatcher: one candle
// (open, high, low, close) per dated period.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class CandlestickVariant : uint8_t { Basic, Hollow, Ohlc, HeikinAshi, Outlined, Line, Mountain, Range };

// Views into the call's options record, valid while the command runs.
struct CandlestickOptions {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> labels;  // the date of each period
  std::span<const double> open;
  std::span<const double> high;
  std::span<const double> low;
  std::span<const double> close;
  std::span<const uint32_t> palette;  // fewer than two: the default up and down colours
  int32_t width = 1100;
  int32_t height = 500;
  CandlestickVariant variant = CandlestickVariant::Basic;
  bool gridlines = false;
};

// The family's styles: the one table the parser and the dispatcher read.
using CandlestickStyles = StyleTable<CandlestickVariant, std::string (*)(const CandlestickOptions&)>;
extern const CandlestickStyles kCandlestickStyles;

// Whole word, byte for byte; any other word is the basic style.
CandlestickVariant candlestick_parse_variant(std::string_view word);
// The page of the options' style; "" without a complete candle.
std::string candlestick_render_variant(const CandlestickOptions& o);

std::string render_candlestick_basic(const CandlestickOptions& o);
std::string render_candlestick_hollow(const CandlestickOptions& o);
std::string render_candlestick_ohlc(const CandlestickOptions& o);
std::string render_candlestick_heikin(const CandlestickOptions& o);
std::string render_candlestick_outlined(const CandlestickOptions& o);
std::string render_candlestick_line(const CandlestickOptions& o);
std::string render_candlestick_mountain(const CandlestickOptions& o);
std::string render_candlestick_range(const CandlestickOptions& o);

}  // namespace zq::plot
