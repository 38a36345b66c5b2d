// The native window's painters of the line, scatter and bar kinds (and
// their seaborn twins).
#pragma once
#include "plot/controller/paint_input.hpp"

namespace zq::plot {

void line_paint_native(const ChartPaintInput* input);
void scatter_paint_native(const ChartPaintInput* input);
void bar_paint_native(const ChartPaintInput* input);

}  // namespace zq::plot
