/*
 * Defines the text of the exported page's CSS and JavaScript as two constants of adjacent string
 * literals, which the language joins into one before the program runs. The script is put together
 * from two included fragments between "(function(){" and "})();", so they share one function scope
 * and their declarations stay out of the page's globals. Each include therefore has to expand to
 * string literals alone, and the two lines around them must stay paired.
 */
#include "html/html_export/page_assets.hpp"


namespace zq::html {

// The zoom buttons are transparent and ignore the pointer until the container is hovered, so
// hidden buttons catch no clicks. The tooltip and the selection rectangle ignore it too, or they
// would come between the pointer and the marks. The z-index values rank the layers: selection 900,
// zoom controls 999, modal 2000, tooltip 9999. A new layer has to fit into that order.
const std::string_view kExportPageStyle =
    "*{margin:0;padding:0;box-sizing:border-box}"
    "body{background:#f5f5f5;font:12px -apple-system,BlinkMacSystemFont,Segoe UI,Roboto}"
    ".chart-container{width:100%;height:100vh;display:flex;align-items:center;justify-content:center;"
    "background:#fff;position:relative;overflow:hidden}"
    ".zoom-controls{position:absolute;top:10px;right:20px;display:flex;gap:8px;z-index:999;"
    "background:hsla(0,0%,100%,.95);padding:8px;border-radius:8px;opacity:0;pointer-events:none}"
    ".chart-container:hover .zoom-controls{opacity:1;pointer-events:auto}"
    "svg{width:90%;height:90%;max-width:1200px;max-height:600px;display:block}"
    "[data-idx],rect[data-index],circle[data-index],polyline[data-index]{pointer-events:all}"
    ".tooltip{position:fixed;background:rgba(0,0,0,.95);color:#fff;padding:8px 12px;border-radius:4px;"
    "font-size:10px;pointer-events:none;z-index:9999;opacity:0;max-width:280px}"
    ".tooltip.visible{opacity:1}"
    ".tooltip-image{max-width:240px;max-height:180px;margin-top:4px;border-radius:2px;display:block}"
    ".selection-rect{position:absolute;border:2px solid #17b;background:rgba(17,119,180,.06);"
    "pointer-events:none;z-index:900;user-select:none}"
    ".modal{display:none;position:fixed;top:0;left:0;width:100%;height:100%;z-index:2000;"
    "background:rgba(0,0,0,.4)}"
    ".modal.show{display:flex;align-items:center;justify-content:center}"
    ".modal-content{background:#fefefe;border-radius:5px;width:95%;height:95%;max-width:1500px;"
    "max-height:850px;display:flex;flex-direction:column;box-shadow:0 4px 16px rgba(0,0,0,.3)}"
    ".modal-header{display:flex;justify-content:space-between;align-items:center;padding:10px 14px;"
    "border-bottom:1px solid #e0e0e0;background:#f5f5f5}"
    ".modal-header h2{font-size:15px;color:#333}"
    ".modal-close{background:none;border:none;font-size:24px;cursor:pointer;color:#999;width:32px;"
    "height:32px;display:flex;align-items:center;justify-content:center}"
    ".modal-close:hover{color:#333}"
    ".modal-body{flex:1;overflow:auto;display:flex;align-items:center;justify-content:center;"
    "padding:12px;background:#fff}"
    ".modal-body svg{width:100%;height:100%}"
    ".zoom-btn{width:32px;height:32px;border:none;background:#17b;color:#fff;border-radius:3px;"
    "cursor:pointer;font-size:14px;font-weight:600;display:flex;align-items:center;justify-content:center}"
    ".zoom-btn:hover{background:#138;transform:scale(1.1)}"
    ".zoom-btn:active{transform:scale(.9)}";

// The script (src/html/scripts/export_page.js, embedded by the build) opens
// with the value forms its cards print numbers in.
const std::string_view kExportPageScript = "(function(){"
#include "html/scripts/number_values.js.inc"
#include "html/scripts/export_page.js.inc"
    "})();";

}  // namespace zq::html
