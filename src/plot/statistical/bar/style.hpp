// The bar family's texts where they differ from the kit's frame
// (style_record.hpp); its title, value ticks, axis titles and legend are the
// frame's own, drawn by the kit's writers.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// The category names under (or beside) the bars of the framed styles.
inline constexpr TextRole kBarCaption = {{kSansFace, 10}, fixed_ink(0x475569)};

// The gradient styles (deluxe, prism): their quieter category names, the
// value inside a bar (its paint the style's own) and deluxe's value ticks
// on its dark plot.
inline constexpr TextRole kGradientBarCaption = {{kSansFace, 10}, fixed_ink(0x94a3b8)};
inline constexpr FontRole kGradientBarValue = {kSansFace, 9};
inline constexpr TextRole kDeluxeTick = {{kSansFace, 9}, fixed_ink(0x64748b)};

// The series styles (grouped, stacked): category names and the values at
// the bars' ends.
inline constexpr TextRole kSeriesBarCaption = {{kSansFace, 9}, fixed_ink(0x6b7280)};
inline constexpr TextRole kSeriesBarValue = {{kSansFace, 8}, fixed_ink(0x1a202c)};

// Marimekko: the value on a piece (white, its weight written after its
// fill) and a column's width under its caption.
inline constexpr FontRole kMarimekkoPieceValue = {kSansFace, 10};
inline constexpr TextRole kMarimekkoWidth = {{kSansFace, 9}, fixed_ink(0x94a3b8)};

// Pictogram: the caption over the icons and the value over each column.
inline constexpr TextRole kPictogramCaption = {{kSansFace, 10}, fixed_ink(0x6b7280)};
inline constexpr TextRole kPictogramValue = {{kSansFace, 11, 700}, fixed_ink(0x1f2937)};

// Multicategory: a super-category's name under the slots it spans.
inline constexpr TextRole kSuperCategory = {{kSansFace, 11, 600}, fixed_ink(0x334155)};

}  // namespace zq::plot
