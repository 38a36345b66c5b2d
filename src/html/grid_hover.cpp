#include "html/grid_hover.hpp"

namespace zq::html {

// The script (src/html/scripts/grid_hover.js, embedded by the build).
const std::string_view kGridHoverScript = "<script>"
#include "html/scripts/grid_hover.js.inc"
    "</script>";

}  // namespace zq::html
