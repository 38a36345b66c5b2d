// The candlestick family's texts: price ticks in the frame's tick font but
// the darker grey of its dates, and dates a size below the ticks.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// A price tick left of the plot.
inline constexpr TextRole kCandleTickText = {kFrameStyle.tick.font, fixed_ink(0x6b7280)};
// A candle's date below the plot.
inline constexpr TextRole kCandleDateText = {{kSansFace, 8}, fixed_ink(0x6b7280)};

}  // namespace zq::plot
