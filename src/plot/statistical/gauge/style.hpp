// The gauge's texts: its title and reading in the dial's own ink, the label
// under the reading and the scale's numbers. None is a frame role's font; a
// gauge writes a font's weight before its size (gauge_push_font).
#pragma once
#include <cstdint>

#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// The dial's title and value: slate on a light page, light on a dark one.
inline constexpr TextPair kGaugeText{0xe2e8f0, 0x1e293b};
inline constexpr TextRole kGaugeTitle = {{kSansFace, 15, 700}, kGaugeText};
// The reading: its size fitted to the room it has.
inline constexpr TextRole kGaugeReading = {{kSansFace, 0, 800}, kGaugeText};
// The sleek dial's reading, always dark.
inline constexpr uint32_t kSleekReadingInk = 0x0f172a;
inline constexpr TextRole kGaugeLabel = {{kSansFace, 12}, fixed_ink(0x64748b)};
// The scale's end values, the share and the caption (a fitted size).
inline constexpr TextRole kGaugeScale = {{kSansFace, 10}, fixed_ink(0x94a3b8)};
// The numbers on a dial's tick ring.
inline constexpr TextRole kGaugeDialTick = {{kSansFace, 9}, fixed_ink(0x64748b)};

}  // namespace zq::plot
