// The style record: what a page's frame is drawn in (the fonts of each text
// role, the colours texts take against the page, the strokes of axes and
// gridlines), apart from the drawing. Renderers and the kit's writers draw
// from it; a statistical theme is set beside it before drawing (page_style.hpp),
// never applied to the finished page.
//
// Where a style comes from: the kit's frame (kFrameStyle) is every family's
// start. A family whose texts differ keeps its own roles, or a whole record
// made from kFrameStyle's fields with the roles it changes, in its folder's
// style.hpp (default/style.hpp, funnel/style.hpp, ...). The command sets the
// page's record and the theme its options name (chosen_page_style and a
// PageStyleScope) before the renderer runs; the kit's writers read them
// through page_style(). A command hands a family record to the kit's writers
// only where those writers draw that family's roles.
//
// Drawing from it:
//  1. A text's font is a role's FontRole, written with put_font / push_font
//     (html/svg_font.hpp, the one writer of `font-family`); a size computed
//     per mark follows put_font_family.
//  2. A text's fill: `page_ink(role.ink)` (the form that reads on the page),
//     or role.ink.dark where the family always writes the dark form.
//  3. Axis and gridline strokes come from the record's StrokeRole fields.
//  4. Read the record once before a loop over marks (a reference, or a
//     TextLook made once), not per mark.
//  5. A change meant to move no byte is proved by the catalogue digest test.
#pragma once
#include <cstdint>
#include <string_view>

#include "html/svg_font.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot {

// The font stacks and the font of a text come from the page layer, which
// writes every font attribute (html/svg_font.hpp).
using html::FontRole;
using html::kCodeFace;
using html::kSansFace;
using html::kSystemFace;
using html::kSystemUiFace;
using html::kTitleFace;
using html::kWordFace;

// A text of the frame: its font and its two colours, of which the page
// shows the one that reads on its background (page_ink). A fixed colour
// has the same light and dark form.
struct TextRole {
  FontRole font;
  TextPair ink;
};

// A line of the frame: its colour and its width and opacity as written
// (empty opacity: none written).
struct StrokeRole {
  uint32_t colour;
  std::string_view width;
  std::string_view opacity = {};
};

struct StyleRecord {
  TextRole title;       // the chart's title
  TextRole tick;        // tick labels of value and category axes
  TextRole axis_title;  // the x and y axis titles
  TextRole legend;      // legend entries
  TextRole category;    // category names beside the marks
  TextRole value;       // value labels beside the marks
  TextRole on_mark;     // labels drawn on a mark
  StrokeRole axis;
  StrokeRole grid;
  StrokeRole light_grid;  // the fainter gridlines of two-decimal axes
  StrokeRole zero_line;
};

inline constexpr TextPair fixed_ink(uint32_t rgb) { return {rgb, rgb}; }

// The frame the kit draws for every family.
inline constexpr StyleRecord kFrameStyle = {
    .title = {{kTitleFace, 15, 700}, kTitleText},
    .tick = {{kSansFace, 9}, fixed_ink(0x9ca3af)},
    .axis_title = {{kSansFace, 10}, kAxisTitleText},
    .legend = {{kSansFace, 10}, kLegendText},
    .category = {{kSansFace, 10}, kLegendText},
    .value = {{kSansFace, 10}, fixed_ink(0x374151)},
    .on_mark = {{kSansFace, 11, 700}, {0xffffff, 0x1a202c}},
    .axis = {0xcbd5e1, "1"},
    .grid = {0xcbd5e1, "0.8", "0.65"},
    .light_grid = {0xe2e8f0, ".5"},
    .zero_line = {0x94a3b8, "1"},
};

}  // namespace zq::plot
