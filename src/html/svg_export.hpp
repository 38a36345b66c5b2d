// The picture of a chart page as an SVG document that stands alone: what the
// page's CSS gave it (the background) written into it, characters XML
// forbids dropped, and a grid or facet page exported cell by cell.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zq::html {

struct SvgExport {
  std::string svg;      // the document; empty when refused
  std::string refusal;  // why there is no document; empty when there is one
  bool styled = false;  // it carries the page's own style rules
};

// The exported SVG of a chart page, a grid or facet page (every cell, each
// cell's SVG nested at its place in the grid), or the reason there is none:
// a page without SVG, a 3D chart (drawn on a canvas), an empty grid. The
// page's own style rules (a Chart method's, a hidden axis) and its rotation
// are part of the drawing, as the page shows them; a cell with rules of its
// own is a document of its own inside the grid's.
SvgExport standalone_svg(std::string_view page);

// Draws a standalone SVG of a page whose marks its script draws (a canvas
// or 3D page); empty when it cannot.
using ScriptDrawnPicture = std::string (*)(std::string_view page);

// The picture a notebook shows for a page where its scripts cannot run: the
// exported SVG of a chart, grid or facet page (what a page's script reads
// left out, and in a large drawing what lies outside it), and of a
// slideshow its first slide under its title (`slides` tells how many there
// are). A page (or cell) drawn by its script is drawn by `draw`; a cell that
// neither can draw is a box saying so. No SVG for a single page that
// neither can draw.
struct StaticPicture {
  std::string svg;
  size_t slides = 0;  // 0 unless the page is a slideshow
};
StaticPicture static_picture(std::string_view page, ScriptDrawnPicture draw = nullptr);

// Where the page's picture stands: its first <svg> element outside any
// script, through its own closing tag; none when it has none (or it is cut).
struct SvgSpan {
  size_t begin = 0, end = 0;
  bool found() const { return end > begin; }
};
SvgSpan root_svg_span(std::string_view page);

// The pages of a grid's, facet's or slideshow's cells, in order.
std::vector<std::string> composed_cell_pages(std::string_view page);

// The CSS colour the page shows behind its chart: a theme's, the page's own
// background, else what shows through it (`behind`: white alone, its
// frame's colour where a composed page holds it).
std::string page_background_css(std::string_view page, std::string_view behind = "#ffffff");

}  // namespace zq::html
