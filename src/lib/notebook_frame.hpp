// What a notebook output holds for a finished page: the live page in a frame,
// and a static picture of the same chart for the viewers that will not run
// the page (an untrusted notebook, a sanitising exporter, a static view).
//
// The front ends measured all choose "text/html" over any picture beside it
// in a bundle, even when they sanitise it, and what each keeps of it differs:
// - where scripts run, the frame's own script puts the live page in the
//   picture's place;
// - a front end that sanitises (JupyterLab, Notebook 7) drops the frame and
//   the style rules and keeps the picture, an <img> with a data address;
// - nbconvert's sanitiser keeps no image inside "text/html" and prints
//   unknown markup as text: it shows a picture only from an output of its
//   own, an "image/svg+xml" beside the chart's (which the front ends do not
//   show untrusted). There the chart's output is hidden by the exporters'
//   own "hidden" classes, which an inline style overrides wherever styles
//   survive.
// Where that picture beside the output is shown and styles survive (a
// trusted front end, an export that keeps markup), the output's own picture
// hides itself, and the live page, once it runs, hides the one beside it.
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

// The static picture of a page, made once per page.
struct NotebookPicture {
  std::string svg;      // the picture's document; empty when the page has none
  std::string url;      // the same as a data address
  std::string caption;  // said under the picture (which slide it is); may be empty
  std::string name;     // what the chart is called (its title, a composed page's); may be empty
  std::string id;       // names the output and the picture beside it ("zq-nb-" and a digest)
};
NotebookPicture notebook_picture(std::string_view page);
// The output of a page whose scripts change its drawing when it loads, in a
// way no picture of its markup shows: named, without a picture (the output
// says the chart is drawn by its page's script).
NotebookPicture notebook_picture_drawn_at_load(std::string_view page);

// The static picture of a page before it becomes a data address: its
// exported SVG, or for a page (or cell) that its script draws (a canvas or
// 3D page) the picture the library draws of it.
html::StaticPicture notebook_static_picture(std::string_view page);

// What a page's chart is called, for the picture's alternative text and the
// line that stands in for it: the label `a11y` gave its picture, its title,
// a grid's or slideshow's heading, else the names of a composed page's cells
// (a facet has no heading). The characters XML forbids are dropped, as the
// picture drops them. Empty when there is none.
std::string page_name(std::string_view page);

// The notebook output of the page: the picture (or, without one, a line
// saying where the chart shows) and the live frame. Inside the frame the page
// paints its own background (white unless the page has one) and fits its
// frame: the frame takes the page's height, and a page wider than the column
// is drawn at its own width and scaled down to the column, its text kept at
// 8 CSS px or more. With `picture_beside` the picture is also in an output
// of its own beside this one. Written in ASCII (characters beyond it as
// references) unless the page is mostly other characters.
std::string notebook_output(std::string_view page, const NotebookPicture& picture, bool picture_beside);
// The same written into `buffer` when it holds notebook_output_ascii_size
// bytes; that size is 0 for a page the output would not write in ASCII.
size_t notebook_output_ascii_size(std::string_view page, const NotebookPicture& picture, bool picture_beside);
void write_notebook_output_ascii(char* buffer, std::string_view page, const NotebookPicture& picture,
                                 bool picture_beside);

// The picture as the output beside the chart's shows it ("image/svg+xml"):
// its document after a comment naming the output, so that the live page
// finds the picture to hide beside it.
std::string picture_beside_text(const NotebookPicture& picture);

}  // namespace zq::lib
