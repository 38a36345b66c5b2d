// The one reader of CSS colours for the whole kit: what a page accepts as a
// colour, read into 0xRRGGBB so that texts can be weighed against it.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace zq::plot {

// 0xRRGGBB of a CSS colour: every named colour in any case, "#rgb",
// "#rgba", "#rrggbb", "#rrggbbaa", "rgb()"/"rgba()" (numbers or percentages,
// commas or blanks, "/ alpha") and "hsl()"/"hsla()". A colour with alpha
// below 1 is taken as laid over white, what a page shows behind it.
// Nothing for other CSS (gradients, "transparent", "currentColor", ...).
std::optional<uint32_t> css_colour(std::string_view css);

}  // namespace zq::plot
