// The script that fits frames to the pages they show (src/html/scripts/
// frame_fit.js): a notebook output's frame, and the cells of a grid, facet or
// slideshow. Without its <script> element.
#pragma once
#include <string_view>

namespace zq::html {

extern const std::string_view kFrameFitScript;
// The script of a notebook output's frame that hides the picture beside the
// output once the live page runs (src/html/scripts/picture_beside.js).
extern const std::string_view kPictureBesideScript;

}  // namespace zq::html
