// The shared page script's pieces, from the .js files beside this source
// (embedded by the build, see page_script.hpp).
#include "html/page_script.hpp"

namespace zq::html {

const std::string_view kPageScriptRest = ";\nvar D=document,tip=D.getElementById('zq-tip');\n"
#include "html/scripts/number_values.js.inc"
#include "html/scripts/number_ticks.js.inc"
    "\n"
#include "html/scripts/page.js.inc"
    ;
const std::string_view kPageScriptButtons =
#include "html/scripts/key_button.js.inc"
#include "html/scripts/ink.js.inc"
    ;
// Each layout after what the layouts share (a page carries one layout).
const std::string_view kPageScriptBars =
#include "html/scripts/layout_kit.js.inc"
#include "html/scripts/bar_layout.js.inc"
    ;
const std::string_view kPageScriptPlot =
#include "html/scripts/layout_kit.js.inc"
#include "html/scripts/plot_layout.js.inc"
    ;
const std::string_view kPageScriptPie =
#include "html/scripts/layout_kit.js.inc"
#include "html/scripts/pie_layout.js.inc"
    ;
const std::string_view kPageScriptEnd = "\n})();</script>";
// The ink picker's declarations follow the legend's code (they are hoisted),
// so that the script still opens with its guard.
const std::string_view kLegendScript = "(function(){"
#include "html/scripts/legend.js.inc"
#include "html/scripts/ink.js.inc"
#include "html/scripts/key_button.js.inc"
    "})()";

}  // namespace zq::html
