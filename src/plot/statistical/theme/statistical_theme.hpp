// The five dark statistical themes a chart's `theme` word names. A theme is
// a record: the background the page stands on, the colours the frame's
// texts and lines take (as rules scoped to the page), and the mark filter
// (an SVG glow under every mark, a lit top edge on bars). It is set before
// drawing (page_style.hpp) and the page's writers draw it: the scope class
// on the wrapper and the scoped style block in the head, the filter
// definitions where the SVG closes, the marks' filter references.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq::plot {

// 0 none, 1 deluxe, 2 prism, 3 aurora, 4 inferno, 5 frost.
enum class StatisticalTheme : uint8_t { None = 0, Deluxe, Prism, Aurora, Inferno, Frost };

struct ThemeFlood {
  std::string_view colour, opacity;
};

// The frame's colours under a theme, written as rules scoped to the page
// that override the colours its texts and lines were drawn in.
struct ThemeFrameInks {
  std::string_view title;   // .zq-ttl
  std::string_view ticks;   // ticks and axis titles
  std::string_view axes;    // .zq-ax-x, .zq-ax-y
  std::string_view grid;    // .zq-gl
  std::string_view lines;   // every other line without a card
};

struct ThemeRecord {
  StatisticalTheme id;
  std::string_view name;        // in the scope class and the filter ids
  std::string_view background;  // what the page stands on
  // The CSS glow beside the SVG filter on every mark: only a glow, so that
  // a mark keeps the colour its legend swatch or colour bar shows.
  std::string_view filter_css;
  std::optional<ThemeFrameInks> frame;  // none: the page's own colours stay
  ThemeFlood mark_shadow;
  // The bar filter: a lit strip along the bar's top edge, then its shadow.
  std::string_view edge_shift, edge_blur;
  ThemeFlood edge, bar_shadow;
  // A 3D page's wrapper: its glow, its canvas filter and two corner glows.
  std::string_view scene_shadow, scene_canvas, scene_glow1, scene_glow2;
};

StatisticalTheme parse_theme_name(std::string_view word);
// The theme's record; null for None.
const ThemeRecord* theme_record(StatisticalTheme theme);
// "deluxe", ...; empty for None.
std::string_view statistical_theme_name(StatisticalTheme theme);
// The page background the theme paints ("#060d1c", ...); empty for None.
std::string_view statistical_theme_background(StatisticalTheme theme);

// The mark and bar filters of a theme with the given mark filter id (the bar
// filter's id is that id + "-f").
std::string statistical_theme_mark_filter(StatisticalTheme theme, std::string_view id);
std::string statistical_theme_bar_filter(StatisticalTheme theme, std::string_view id);

// What a page drawn in the theme carries, for the page of id `page_id`:
// the scope class of its wrapper ("zq-t-deluxe"), the id of its mark filter
// ("deluxe-p7"; the bar filter's is that + "-f"), the style block after its
// title (the scoped rules, without the <style> tags) and the definitions
// that close its SVG ("<defs>" mark filter, bar filter "</defs>").
std::string theme_scope_class(const ThemeRecord& theme);
std::string theme_mark_filter_id(const ThemeRecord& theme, uint64_t page_id);
std::string theme_page_style(const ThemeRecord& theme, uint64_t page_id);
std::string theme_svg_defs(const ThemeRecord& theme, uint64_t page_id);
// The rules a 3D page's wrapper takes under the theme.
std::string theme_scene_style(const ThemeRecord& theme);

}  // namespace zq::plot
