// The style a page is drawn in, set before drawing: the style record its
// frame draws from and the statistical theme it stands in (or none). The
// command chooses it (its family's record, the theme its options name) and
// sets it with a PageStyleScope around the renderer, as the page background
// is set (text_contrast.hpp); the kit's writers read it through page_style().
//
// The page frame writers below draw the theme where the page is written:
// the scope class and style block with the head, the filter definitions
// where the SVG closes, the theme's mark filter where a mark refers to one.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "plot/statistical/common/style_record.hpp"
#include "plot/statistical/theme/statistical_theme.hpp"

namespace zq::plot {

struct PageStyle {
  const StyleRecord* record = &kFrameStyle;
  const ThemeRecord* theme = nullptr;  // none: no statistical theme
};

// The style of the page being drawn on this thread (the frame's record and
// no theme outside every scope).
const PageStyle& page_style();
// The record alone, for writers that draw the frame.
inline const StyleRecord& style_record() { return *page_style().record; }

class PageStyleScope {
 public:
  explicit PageStyleScope(const PageStyle& style);
  ~PageStyleScope();
  PageStyleScope(const PageStyleScope&) = delete;
  PageStyleScope& operator=(const PageStyleScope&) = delete;

 private:
  PageStyle saved_;
};

// The page head of page `page_id`, with the theme's scope class and rules.
void write_page_head(std::string& out, std::string_view title, uint64_t page_id);
// Closes the SVG of page `page_id`: the theme's filter definitions, then "</svg>".
void svg_close(std::string& out, uint64_t page_id);
// The filter a mark of page `page_id` refers to where its family defines
// its own glow `own_id`: that glow, or the theme's mark filter under a theme
// (which lights every mark of the page alike).
std::string mark_filter_id(std::string_view own_id, uint64_t page_id);
// The page around an SVG left open: the next page id, the head, the SVG
// closed with svg_close, the tail with the hover JSON.
std::string page_around_open_svg(std::string_view title, std::string_view svg, std::string_view hover_json);

}  // namespace zq::plot
