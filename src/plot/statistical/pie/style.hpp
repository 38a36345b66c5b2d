// The pie family's texts where they differ from the frame's roles. A
// centre text writes its weight before its size (pie_push_font).
#pragma once
#include <string>

#include "plot/statistical/common/style_record.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

// Legend entries beside a pie and under its subplots, and a subplot's own
// title above its pie (both in the legend role's ink).
inline constexpr FontRole kPieLegendEntryFont = {kSansFace, 11};
inline constexpr FontRole kPieCellTitleFont = {kTitleFace, 12, 700};
// The text in a pie's centre (its size follows the hole) and the note under
// it (in the axis title role's ink).
inline constexpr TextRole kPieCentre = {{kTitleFace, 0, 800}, kCentreText};
inline constexpr FontRole kPieCentreNoteFont = {kSansFace, 11, 600};
// The nested pie's centre text, where no inner ring is drawn.
inline constexpr int32_t kNestedCentreSize = 22;

// A font's stack, then its weight and size where it sets them.
inline void pie_push_font(std::string& out, const FontRole& font) {
  push_font(out, {font.family, 0, font.weight});
  if (font.size <= 0) return;
  out.append(" font-size=\"");
  push_int(out, font.size);
  out.push_back('"');
}

}  // namespace zq::plot
