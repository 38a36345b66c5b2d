// What a notebook output holds for a finished page: the live page in a frame,
// and a static picture of the same chart for the viewers that will not run
// the page (an untrusted notebook, a sanitising exporter, a static view).
//
// The output's one HTML text serves every viewer, because the front ends
// measured all choose "text/html" over any picture beside it in a bundle,
// even when they sanitise it:
// - where scripts run, the frame's own script puts the live page in the
//   picture's place;
// - a sanitiser that drops the frame (JupyterLab, Notebook 7) leaves the
//   picture, an <img> with a data address;
// - a sanitiser that prints unknown markup as text (nbconvert's) keeps only
//   classes: the output is hidden by the exporters' own "hidden" classes,
//   which an inline style overrides wherever styles survive, and a one-line
//   note says what the viewer leaves out.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "html/svg_export.hpp"

namespace zq::lib {

// The height the frame opens at: the height a composed page declares, else
// the first height="N" of the page with N from 150 to 1600, plus 24; 584
// when there is neither. A script inside the frame then fits it to the page.
uint32_t notebook_frame_height(std::string_view page);

// The static picture of an output.
struct NotebookPicture {
  std::string url;      // a data address; empty when the page has no picture
  std::string caption;  // said under the picture (which slide it is); may be empty
};

// The static picture of a page before it becomes a data address: its
// exported SVG, or for a page (or cell) that its script draws (a canvas or
// 3D page) the picture the library draws of it.
html::StaticPicture notebook_static_picture(std::string_view page);

// The page's title (its <title>), as text; empty when it has none.
std::string page_title(std::string_view page);

// The notebook output of the page: the picture (or, without one, a line
// saying where the chart shows) and the live frame. Inside the frame the page
// paints its own background (white unless the page has one) and fits its
// frame: the frame takes the page's height, and a page wider than the column
// is drawn at its own width and scaled down to the column, its text kept at
// 8 CSS px or more.
std::string notebook_output(std::string_view page, const NotebookPicture& picture);

}  // namespace zq::lib
