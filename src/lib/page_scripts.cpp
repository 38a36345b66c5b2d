// The Chart methods' page scripts, from the .js files under src/html/scripts
// (embedded by the build with indentation and comment lines stripped).
#include "lib/page_scripts.hpp"

#include "html/page_script.hpp"

namespace zq::lib::scripts {

const std::string_view kEntryAnimation =
#include "html/scripts/entry_animation.js.inc"
    ;
const std::string_view kCrosshair =
#include "html/scripts/crosshair.js.inc"
    ;
const std::string_view kZoom =
#include "html/scripts/zoom.js.inc"
    ;
const std::string_view kFlip =
#include "html/scripts/flip.js.inc"
    ;
const std::string_view kSort =
#include "html/scripts/sort.js.inc"
    ;
const std::string_view kBarGap =
#include "html/scripts/bar_gap.js.inc"
    ;
const std::string_view kCornerRadius =
#include "html/scripts/corner_radius.js.inc"
    ;
// The button's colour is picked against what is behind it.
const std::string_view kExportButton = "(function(){"
#include "html/scripts/export_button.js.inc"
#include "html/scripts/ink.js.inc"
    "})()";
const std::string_view kMargin =
#include "html/scripts/margin.js.inc"
    ;
const std::string_view kValueLabels = "(function(){"
#include "html/scripts/ink.js.inc"
#include "html/scripts/number_values.js.inc"
#include "html/scripts/value_labels.js.inc"
    "})()";
const std::string_view kTickClassifier =
#include "html/scripts/tick_classifier.js.inc"
    ;
const std::string_view kLegend = html::kLegendScript;
// The chips' focus ring is picked against the picture's background.
const std::string_view kLabelOverlayHead =
#include "html/scripts/label_overlay_head.js.inc"
#include "html/scripts/ink.js.inc"
#include "html/scripts/key_button.js.inc"
    ;
const std::string_view kLabelOverlayStart =
#include "html/scripts/label_overlay_start.js.inc"
    ;
// The wiring of chips the writer drew into the picture.
const std::string_view kLabelChips = "(function(){if(window.__SL__)return;window.__SL__=1;"
#include "html/scripts/ink.js.inc"
#include "html/scripts/key_button.js.inc"
#include "html/scripts/label_chips.js.inc"
    "})();";

}  // namespace zq::lib::scripts
