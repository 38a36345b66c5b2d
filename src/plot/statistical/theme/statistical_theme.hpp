// The five dark statistical themes that restyle a finished page: scoped CSS,
// SVG lighting filters on the marks, and for 3D pages wrapper glows.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zq::plot {

// 0 none, 1 deluxe, 2 prism, 3 aurora, 4 inferno, 5 frost.
enum class StatisticalTheme : uint8_t { None = 0, Deluxe, Prism, Aurora, Inferno, Frost };

StatisticalTheme parse_theme_name(std::string_view word);
// "deluxe", ...; empty for None.
std::string_view statistical_theme_name(StatisticalTheme theme);
// The page background the theme paints ("#060d1c", ...); empty for None.
std::string_view statistical_theme_background(StatisticalTheme theme);

// The mark and bar filters of a theme with the given mark filter id (the bar
// filter's id is that id + "-f").
std::string statistical_theme_mark_filter(StatisticalTheme theme, std::string_view id);
std::string statistical_theme_bar_filter(StatisticalTheme theme, std::string_view id);

// The page restyled by the theme the word names; unchanged for no theme.
std::string apply_statistical_theme(std::string page, std::string_view word);

}  // namespace zq::plot
