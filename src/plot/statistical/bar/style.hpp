// The bar family's texts where they differ from the kit's frame
// (style_record.hpp). A text in one of the frame's fonts takes that role's
// font from the page's record and only its ink from here; a text in a font
// of its own has its whole role here. The title, value ticks, axis titles
// and legend are the frame's own, drawn by the kit's writers.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// The category names under (or beside) the bars of the framed styles, in
// the frame's category font.
inline constexpr TextPair kBarCaptionInk = fixed_ink(0x475569);

// The gradient styles (deluxe, prism): their quieter category names in the
// category font, and deluxe's value ticks on its dark plot in the tick font.
// The value inside a bar takes the tick font and the style's own paint.
inline constexpr TextPair kGradientBarCaptionInk = fixed_ink(0x94a3b8);
inline constexpr TextPair kDeluxeTickInk = fixed_ink(0x64748b);

// The series styles (grouped, stacked): category names in the tick font,
// and the values at the bars' ends, smaller.
inline constexpr TextPair kSeriesBarCaptionInk = fixed_ink(0x6b7280);
inline constexpr TextRole kSeriesBarValue = {{kSansFace, 8}, fixed_ink(0x1a202c)};

// Marimekko: a column's width under its caption, in the tick font. The
// value on a piece takes the value font, in white with its weight written
// after its fill.
inline constexpr TextPair kMarimekkoWidthInk = fixed_ink(0x94a3b8);

// Pictogram: the value over each column in the on-mark font. The caption
// over the icons is an axis title in its dark form.
inline constexpr TextPair kPictogramValueInk = fixed_ink(0x1f2937);

// Multicategory: a super-category's name under the slots it spans.
inline constexpr TextRole kSuperCategory = {{kSansFace, 11, 600}, fixed_ink(0x334155)};

}  // namespace zq::plot
