// The flat-ended cubic curve the curved and bumps slopes share.
#pragma once
#include <string>
#include <string_view>

#include "plot/statistical/slope/common.hpp"

namespace zq::plot {

// `<path data-idx data-lbl d="M xl yl C xl+k yl xr-k yr xr yr" fill="none" ...`
// with the given stroke and width.
void slope_write_row_curve(std::string& out, const SlopeLayout& l, size_t i, int32_t yl, int32_t yr, int32_t k,
                           std::string_view colour, std::string_view stroke_width);

}  // namespace zq::plot
