// The shared page script around `var data=<hover JSON>`: the fixed rest that
// every page carries, the bar layout that pages whose SVG holds bar layout
// facts carry too, and the closing text. The scripts themselves are the .js
// files beside this header, embedded by the build.
#pragma once
#include <string_view>

namespace zq::html {

extern const std::string_view kPageScriptRest;
extern const std::string_view kPageScriptBars;
extern const std::string_view kPageScriptEnd;
// The in-picture legend (Chart.legend() and pages built with a legend
// position), one text for both.
extern const std::string_view kLegendScript;

}  // namespace zq::html
