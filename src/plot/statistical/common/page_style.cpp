/*
 * Keeps a page style per thread and assembles the page text from it. The writers read the style as
 * they run, so a PageStyleScope has to last until page_around_open_svg returns.
 */
#include "plot/statistical/common/page_style.hpp"

#include "html/page.hpp"

namespace zq::plot {

namespace {

// A scope is seen only by the thread that opened it; code run on another thread reads that
// thread's own style.
thread_local PageStyle current_style;

}  // namespace

const PageStyle& page_style() { return current_style; }

// The old style is copied before it is overwritten, so nested scopes unwind to the outer one.
// Record and theme are held as pointers and must outlive the scope.
PageStyleScope::PageStyleScope(const PageStyle& style) : saved_(current_style) { current_style = style; }

PageStyleScope::~PageStyleScope() { current_style = saved_; }

void write_page_head(std::string& out, std::string_view title, uint64_t page_id) {
  const ThemeRecord* theme = page_style().theme;
  if (!theme) {
    html::html_write_page_head(out, title, page_id);
    return;
  }
  const std::string scope = theme_scope_class(*theme);
  const std::string rules = theme_page_style(*theme, page_id);
  html::html_write_page_head(out, title, page_id, html::PageHeadStyle{scope, rules});
}

void svg_close(std::string& out, uint64_t page_id) {
  // The definitions belong inside the SVG; marks written earlier can still refer to them by id.
  if (const ThemeRecord* theme = page_style().theme) out.append(theme_svg_defs(*theme, page_id));
  out.append("</svg>");
}

std::string mark_filter_id(std::string_view own_id, uint64_t page_id) {
  if (const ThemeRecord* theme = page_style().theme) return theme_mark_filter_id(*theme, page_id);
  return std::string(own_id);
}

std::string page_around_open_svg(std::string_view title, std::string_view svg, std::string_view hover_json) {
  const uint64_t id = html::next_page_id();
  std::string out;
  out.reserve(title.size() + svg.size() + hover_json.size() + html::page_frame_bytes());
  write_page_head(out, title, id);
  // Counted on the SVG as it will close (its closing tags hold no card).
  if (html::too_many_marks_to_animate(svg)) html::still_page_marks(out);
  out.append(svg);
  svg_close(out, id);
  html::html_write_page_tail(out, id, hover_json);
  return out;
}

}  // namespace zq::plot
