// The notebook frame's scripts, embedded from src/html/scripts.
#include "html/frame_script.hpp"

namespace zq::html {

const std::string_view kFrameFitScript =
#include "html/scripts/frame_fit.js.inc"
    ;

const std::string_view kPictureBesideScript =
#include "html/scripts/picture_beside.js.inc"
    ;

}  // namespace zq::html
