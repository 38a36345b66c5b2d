// The scatter family's texts: the symbol key a size above the legend,
// haloed point labels, the fit's equation in a code face, the colour bar's
// end values in a light slate.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// A name in the symbol style's key (its ink the legend's, on the page).
inline constexpr FontRole kScatterKeyFont = {kSansFace, 11};
// A point's label, light on its dark halo.
inline constexpr TextRole kScatterPointLabelText = {{kSansFace, 10, 600}, fixed_ink(0xe2e8f0)};
// The regression style's equation on its dark card.
inline constexpr TextRole kScatterEquationText = {{kCodeFace, 11}, fixed_ink(0xe0e7ff)};
// The colour bar's highest and lowest values.
inline constexpr TextRole kScatterBarEndText = {kFrameStyle.axis_title.font, fixed_ink(0x94a3b8)};

}  // namespace zq::plot
