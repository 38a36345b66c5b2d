// The style record: what a page's frame is drawn in (the fonts of each text
// role, the colours texts take against the page, the strokes of axes and
// gridlines), apart from the drawing. Renderers and the kit's writers draw
// from it; a statistical theme is set beside it before drawing (page_style.hpp),
// never applied to the finished page.
//
// Where a style comes from: the kit's frame (kFrameStyle) is every family's
// start; a family whose texts differ names its own record in its descriptor
// (FamilyDescriptor::style), made from kFrameStyle with the roles it changes;
// the command sets the family's record and the theme its options name
// (PageStyleScope) before the renderer runs, and every writer reads them
// through page_style().
//
// Converting a renderer (one family at a time, each step byte for byte):
//  1. Every `font-family="..." font-size="N"[ font-weight="W"]` literal
//     becomes put_font / push_font (svg_text.hpp) of the role it draws:
//     `page_style().record->legend.font` and so on. `font-family=` is written
//     by put_font_family alone; a size computed per mark follows
//     put_font_family.
//  2. A text's fill: `page_ink(role.ink)` (the form that reads on the page),
//     or role.ink.dark where the family always wrote the dark form. Fixed
//     colours of a role the family shares with others move into the record.
//  3. Axis and gridline strokes come from the record's StrokeRole fields.
//  4. A family whose roles differ from the frame's gets its record beside
//     its descriptor (`kFunnelStyle` in funnel/style.hpp) and names it in
//     its descriptor's `style`; its command passes it to page_style_for.
//  5. Read the record once before a loop over marks (a reference), not per
//     mark: the record is one thread-local read, its writers plain appends.
//  6. Prove each step with the digest test and a wide page snapshot.
#pragma once
#include <cstdint>
#include <string_view>

#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot {

// The font stacks the pages use.
inline constexpr std::string_view kSansFace = "Arial,sans-serif";
inline constexpr std::string_view kTitleFace = "-apple-system,Arial,sans-serif";
inline constexpr std::string_view kWordFace = "'Segoe UI',Arial,sans-serif";
inline constexpr std::string_view kCodeFace = "Menlo,Consolas,monospace";
inline constexpr std::string_view kSystemFace = "system-ui,-apple-system,Arial,sans-serif";
inline constexpr std::string_view kSystemUiFace = "system-ui,Arial,sans-serif";

// A font: its stack, its size in px (0: none written, the size follows
// elsewhere) and its weight (0: none written).
struct FontRole {
  std::string_view family;
  int32_t size = 0;
  int32_t weight = 0;
};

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
