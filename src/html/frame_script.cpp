// The frame-fitting script, embedded from src/html/scripts/frame_fit.js.
#include "html/frame_script.hpp"

namespace zq::html {

const std::string_view kFrameFitScript =
#include "html/scripts/frame_fit.js.inc"
    ;

}  // namespace zq::html
