// Palettes as 0xRRGGBB values; entry i of any palette is taken modulo its length.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace zq::plot {

// The default legend palette (the "light" preset's colours).
inline constexpr std::array<uint32_t, 10> kDefaultPalette = {0x6366F1, 0xF43F5E, 0x10B981, 0xF59E0B, 0x8B5CF6,
                                                              0x06B6D4, 0xEC4899, 0x84CC16, 0xEF4444, 0x14B8A6};

// palette[i mod size], or the default palette's entry when the palette is empty.
inline uint32_t palette_colour(std::span<const uint32_t> palette, size_t i) {
  if (palette.empty()) return kDefaultPalette[i % kDefaultPalette.size()];
  return palette[i % palette.size()];
}

}  // namespace zq::plot
