// Three-letter country codes (ISO 3166-1 alpha-3) beside the map's two-letter
// ones, so that a label such as "USA" names the same country as "US".
#pragma once
#include <string_view>

namespace zq::plot::map {

// The three-letter code of a two-letter one (both upper-case), or "" when
// the table has none (Kosovo's code is not assigned).
std::string_view country_alpha3(std::string_view alpha2);
// The two-letter code of an upper-case three-letter one, or "".
std::string_view country_alpha2(std::string_view alpha3);

}  // namespace zq::plot::map
