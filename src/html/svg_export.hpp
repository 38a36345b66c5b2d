// The picture of a chart page as an SVG document that stands alone: what the
// page's CSS gave it (the background) written into it, characters XML
// forbids dropped, and a grid or facet page exported cell by cell.
#pragma once
#include <string>
#include <string_view>

namespace zq::html {

struct SvgExport {
  std::string svg;      // the document; empty when refused
  std::string refusal;  // why there is no document; empty when there is one
};

// The exported SVG of a chart page, a grid or facet page (every cell, each
// cell's SVG nested at its place in the grid), or the reason there is none:
// a page without SVG, a 3D chart (drawn on a canvas), an empty grid.
SvgExport standalone_svg(std::string_view page);

// Draws a standalone SVG of a page whose marks its script draws (a canvas
// or 3D page); empty when it cannot.
using ScriptDrawnPicture = std::string (*)(std::string_view page);

// The picture a notebook shows for a page where its scripts cannot run: the
// exported SVG of a chart, grid or facet page, and of a slideshow its first
// slide (`slides` tells how many there are). A page (or cell) drawn by its
// script is drawn by `draw`; a cell that neither can draw is a box saying
// so. No SVG for a single page that neither can draw.
struct StaticPicture {
  std::string svg;
  size_t slides = 0;  // 0 unless the page is a slideshow
};
StaticPicture static_picture(std::string_view page, ScriptDrawnPicture draw = nullptr);

// The picture with a style that keeps its text readable where it is shown
// smaller than drawn: below each tenth of its width (down to three tenths),
// every font size that would fall under 8 CSS px on screen is raised. Only a
// browser showing the SVG applies it (an <img> is its own viewport).
std::string with_readable_text(std::string_view svg);

// The CSS colour the page shows behind its chart: a theme's, the page's own
// background, else white.
std::string page_background_css(std::string_view page);

// The text without the characters XML 1.0 forbids (C0 controls other than
// tab, line feed and carriage return; U+FFFE and U+FFFF).
std::string xml_allowed_text(std::string_view text);

}  // namespace zq::html
