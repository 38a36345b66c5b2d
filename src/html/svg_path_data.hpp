// Path data written shorter for pictures: a page's polygons (the world map's
// thousands of countries) are drawn as "M x,y L x,y ... Z" in absolute
// coordinates; the same outline in relative steps ("M570,173.5l-.6.3-.3 0")
// is about half the text and the very same points.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zq::html {

// `d` in relative form when it holds only absolute moves, lines and closes
// (M, L, Z) of plain decimal numbers with at most three decimals: each step
// the exact decimal difference of its points, in the shortest text. None for
// anything else (curves, arcs, exponents), which stays as it is.
std::optional<std::string> relative_path_data(std::string_view d);

}  // namespace zq::html
