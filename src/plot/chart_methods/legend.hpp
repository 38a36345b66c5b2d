// The in-picture legend of Chart.legend() and of a builder's legend position,
// drawn into a chart page by the writer: the picture grows on one side
// (42 px taller for "top" and "bottom", wider by its longest entry for
// "left" and "right"), its drawing moves aside for it, and one entry per
// series (the page's own legend entries, which it hides) or, without them,
// per distinct category label, each a swatch and its name in the ink that
// reads on the picture's background. Each entry carries the key it hides
// and shows (data-leg-se; data-leg-by="label" for a category), which the
// legend's page script wires to the page state.
#pragma once
#include <string>
#include <string_view>

namespace zq::plot {

// The side of a legend: "top", "left", "right" or "bottom" (anything else
// is "right").
std::string_view legend_side_word(std::string_view position);

// The page with its legend drawn; unchanged without an SVG or without an
// entry to draw.
std::string draw_legend(std::string_view page, std::string_view position);

}  // namespace zq::plot
