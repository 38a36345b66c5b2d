// The shared page script around `var data=<hover JSON>`: the fixed rest that
// every page carries, the layout of the page's facts (the bar layout or the
// plot layout) on the pages that use it, and the closing text. The scripts themselves are the .js
// files beside this header, embedded by the build.
#pragma once
#include <string_view>

namespace zq::html {

extern const std::string_view kPageScriptRest;
// What makes drawn legend entries buttons for the keyboard, for the pages
// that draw some (declarations the shared script calls).
extern const std::string_view kPageScriptButtons;
// What a drawn legend entry opens with.
inline constexpr std::string_view kLegendEntryOpen = "<g data-legend=\"";
extern const std::string_view kPageScriptBars;
// The layout of plots that are not bars (lines, areas, points), for pages
// that carry a plot area.
extern const std::string_view kPageScriptPlot;
// The layout of pies and rings, for pages whose slices carry their rings.
extern const std::string_view kPageScriptPie;
extern const std::string_view kPageScriptEnd;
// The in-picture legend (Chart.legend() and pages built with a legend
// position), one text for both.
extern const std::string_view kLegendScript;

}  // namespace zq::html
