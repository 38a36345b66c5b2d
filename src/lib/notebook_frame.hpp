// The frame that shows a finished page inside a notebook cell.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zq::lib {

// The height the frame opens at: the height a composed page declares, else
// the first height="N" of the page with N from 150 to 1600, plus 24; 584
// when there is neither. A script inside the frame then fits it to the page.
uint32_t notebook_frame_height(std::string_view page);

// The iframe of the page for a notebook cell. Inside it the page paints its
// own background (white unless the page has one) and fits its frame: the
// frame takes the page's height, and a page wider than the column is drawn
// at its own width and scaled down, keeping its aspect, to the column's.
std::string notebook_iframe(std::string_view page);

}  // namespace zq::lib
