// The texts and lines of the default bar, line and scatter pages where they
// differ from the kit's frame: a 14 px title, axis titles and the legend at
// 11 px in the legend's ink, the names under the marks and the values beside
// them at the tick size in a mid grey (white on a bar), gridlines of half a
// pixel. The renderers draw these roles from here and the roles they share
// with the frame (ticks, axis lines, the zero line) from the page's record
// (style_record()), which the kit's writers on these pages draw from too.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

inline constexpr StyleRecord kDefaultChartsStyle = {
    .title = {{kTitleFace, 14, 700}, kTitleText},
    .tick = kFrameStyle.tick,
    .axis_title = {{kSansFace, 11}, kLegendText},
    .legend = {{kSansFace, 11}, kLegendText},
    .category = {{kSansFace, 9}, fixed_ink(0x6b7280)},
    .value = {{kSansFace, 9}, fixed_ink(0x6b7280)},
    // Written in its short form, "#fff".
    .on_mark = {{kSansFace, 9}, fixed_ink(0xffffff)},
    .axis = kFrameStyle.axis,
    .grid = {0xe2e8f0, "0.5"},
    .light_grid = kFrameStyle.light_grid,
    .zero_line = kFrameStyle.zero_line,
};

// A value over a standing bar: the value's font in the legend's ink.
inline constexpr TextRole kStandingBarValue = {kDefaultChartsStyle.value.font, kLegendText};
// A point's name over its circle.
inline constexpr TextRole kPointName = {{kSansFace, 8}, kLegendText};

}  // namespace zq::plot
