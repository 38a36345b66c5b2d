// The area family's texts where they differ from the kit's frame
// (style_record.hpp).
#pragma once
#include "plot/statistical/common/style_record.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot {

// A legend entry beside its swatch: smaller than the frame's legend, in
// its dark form on every page.
inline constexpr TextRole kAreaLegend = {{kSansFace, 9}, fixed_ink(kLegendText.dark)};

}  // namespace zq::plot
