// The heatmap family's texts: none is a frame role's font. Where a text
// sets a weight, the family writes it after the fill (HeatmapLook).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plot/statistical/common/style_record.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

// Row and column names beside the grid.
inline constexpr TextRole kHeatmapLabel = {{kSansFace, 9}, fixed_ink(0x4b5563)};
// A cell's value: the light ink on a dark cell, the dark one on a pale cell.
inline constexpr TextRole kHeatmapCellValue = {{kSansFace, 9}, {0xf9fafb, 0x1f2937}};
// The notes naming a colour bar's log scale and the marginal totals.
inline constexpr FontRole kHeatmapNoteFont = {kSansFace, 9, 700};
inline constexpr uint32_t kHeatmapNoteInk = 0x6366f1;
inline constexpr uint32_t kRowTotalsInk = 0xf43f5e;
// The colour bar's values beside it (right) and under it (bottom).
inline constexpr TextRole kColourBarTick = {{kSansFace, 9}, fixed_ink(0x475569)};
inline constexpr TextRole kColourBarLabel = {{kSansFace, 9}, fixed_ink(0x6b7280)};
// The bubble heatmap's names and scale values on its dark page.
inline constexpr TextRole kBubbleHeatmapLabel = {{kSansFace, 10}, fixed_ink(0xcbd5e1)};
inline constexpr TextRole kBubbleHeatmapTick = {{kSansFace, 9}, fixed_ink(0xcbd5e1)};
// The pivot table's headers, TOTAL headers, cell values and totals.
inline constexpr TextRole kPivotHeader = {{kSansFace, 10, 600}, fixed_ink(0x374151)};
inline constexpr TextRole kPivotTotalHeader = {{kSansFace, 10, 800}, fixed_ink(0x6366f1)};
inline constexpr TextRole kPivotCellValue = {{kSansFace, 10}, {0xf9fafb, 0x1f2937}};
inline constexpr TextRole kPivotTotal = {{kSansFace, 10, 700}, fixed_ink(0xfde68a)};
inline constexpr TextRole kPivotGrandTotal = {{kSansFace, 11, 800}, fixed_ink(0xfef3c7)};

// A font's stack and size (put_font), then ` fill="#rrggbb"`, then the
// font's weight where it sets one.
inline char* put_heatmap_look(char* p, const FontRole& font, uint32_t fill) {
  p = put_font(p, {font.family, font.size});
  p = put_lit(p, " fill=\"#");
  p = put_hex6(p, fill);
  *p++ = '"';
  if (font.weight > 0) {
    p = put_lit(p, " font-weight=\"");
    p = put_int(p, font.weight);
    *p++ = '"';
  }
  return p;
}

// The same held by value, made once for the labels of one kind.
class HeatmapLook {
 public:
  HeatmapLook(const FontRole& font, uint32_t fill) {
    if (font_room(font) + 24 <= sizeof text_) size_ = static_cast<size_t>(put_heatmap_look(text_, font, fill) - text_);
  }
  // Without the leading space, as a label's attributes.
  operator std::string_view() const { return size_ == 0 ? std::string_view() : std::string_view(text_ + 1, size_ - 1); }
  // With it, to follow an attribute.
  std::string_view spaced() const { return {text_, size_}; }

 private:
  char text_[160];
  size_t size_ = 0;
};

}  // namespace zq::plot
