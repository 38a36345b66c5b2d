/*
 * Joins finished chart pages into one HTML document, either a grid or a timed slideshow, with each
 * chart in its own iframe through srcdoc. The _impl functions read the options JSON into a layout,
 * where absent options keep the layout's defaults, and the page functions write the markup in
 * order into one reserved string. Each page also states its expected height in a meta tag,
 * computed from the same layout values as its CSS, so a change to spacing in the markup needs the
 * matching change in the height functions.
 */
#include "bindings/commands/charts/composition.hpp"

#include <span>

#include "bindings/commands/charts/options/options.hpp"
#include "html/escape.hpp"
#include "html/frame_script.hpp"
#include "html/grid_columns.hpp"
#include "html/page_height.hpp"
#include "html/page_names.hpp"
#include "lib/chart_blocks.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::charts {

namespace {

// A length the page writes into CSS: a negative one is no length, and the
// element keeps its default (`fallback`).
uint64_t css_pixels(int32_t v, uint64_t fallback) { return v >= 0 ? static_cast<uint64_t>(v) : fallback; }

// Padding on both sides, the rows of cells and the gaps between them.
uint64_t facet_height(size_t charts, const FacetLayout& layout) {
  const uint64_t cols = layout.cols == 0 ? 1 : layout.cols;
  // Rounds up: 7 charts in 3 columns take 7 / 3 + 1 = 3 rows.
  const uint64_t rows = charts / cols + (charts % cols != 0 ? 1 : 0);
  const uint64_t gap = css_pixels(layout.gap, 0);
  const uint64_t cell = css_pixels(layout.cell_height, 150);  // an iframe's own default height
  // With 3 rows, gap 16 and cell height 300 this is 32 + 900 + 32 = 964. The rows > 1 test keeps
  // the unsigned rows - 1 from wrapping when there are no charts.
  return 2 * gap + rows * cell + (rows > 1 ? (rows - 1) * gap : 0);
}

// Padding, heading, one slide, the buttons' row and the progress bar.
constexpr uint64_t kSlideshowPadding = 24, kSlideshowHeading = 26 + 16, kSlideshowControls = 14 + 31,
                   kSlideshowProgress = 10 + 4;
uint64_t slideshow_height(const SlideshowLayout& layout) {
  // With a heading and slides 400 high: 48 + 42 + 400 + 45 + 14 = 549. These constants mirror the
  // padding, margins and bar height in slideshow_page's style text.
  return 2 * kSlideshowPadding + (layout.heading.empty() ? 0 : kSlideshowHeading) + css_pixels(layout.height, 150) +
         kSlideshowControls + kSlideshowProgress;
}

// The document title: the page's own, else its charts' titles.
void append_composed_title(std::string& out, std::string_view title, std::span<const std::string_view> pages) {
  const std::string text = title.empty() ? html::composed_title(pages) : std::string(title);
  // When neither the page nor its charts supply a title, no title element is written.
  if (!text.empty()) html::append_document_title(out, text);
}

}  // namespace

std::string facet_page(const std::vector<std::string>& charts, const FacetLayout& layout) {
  // Zero columns count as one, as in facet_height; repeat(0, 1fr) would be invalid CSS and the
  // grid rule would be lost.
  const uint64_t cols = layout.cols == 0 ? 1 : layout.cols;
  const std::string gap = std::to_string(layout.gap);
  std::string out;
  size_t total = 512;
  // An estimate to limit reallocation: an eighth extra for escaping and 80 bytes for the markup
  // around each chart. A low guess costs only a regrowth.
  for (const auto& c : charts) total += c.size() + c.size() / 8 + 80;
  total += html::kFrameFitScript.size();
  out.reserve(total);
  const std::vector<std::string_view> pages(charts.begin(), charts.end());
  out += "<!DOCTYPE html><html><head><meta charset=\"utf-8\">";
  html::append_page_height_meta(out, facet_height(charts.size(), layout));
  append_composed_title(out, layout.title, pages);
  out += "<style>*{box-sizing:border-box}body{margin:0;padding:";
  out += gap;
  out += "px;background:";
  // Goes into the style sheet unescaped, so a caller must check it first, as facet_impl does with
  // css_value_is_safe.
  out += layout.background;
  out += "}.zqg{display:grid;grid-template-columns:repeat(";
  out += std::to_string(cols);
  out += ",1fr);gap:";
  out += gap;
  out += "px}.zqg-c iframe{width:100%;height:";
  out += std::to_string(layout.cell_height);
  out +=
      "px;border:none;display:block;border-radius:12px;overflow:hidden;box-shadow:0 2px 8px "
      "rgba(0,0,0,.07)}";
  // Follows the base .zqg rule because, at equal specificity, the later CSS rule wins.
  out += html::narrow_column_rules(".zqg", cols, layout.gap, html::readable_cell_width(html::widest_chart(pages)));
  out += "</style></head><body><div class=\"zqg\">";
  for (size_t i = 0; i < charts.size(); ++i) {
    const std::string& c = charts[i];
    out += "<div class=\"zqg-c\"><iframe";
    html::append_frame_title(out, c, i);
    out += " srcdoc=\"";
    // A chart is drawn at its own fixed width; in a narrower cell it scales
    // down to the cell instead of being cut off.
    html::append_srcdoc_escaped(out, lib::with_style(c, lib::kResponsiveCss));
    // The cell takes the height of its chart at the cell's width.
    out += "\" data-zq-fit></iframe></div>";
  }
  out += "</div>";
  // The frames' script fits the cells and keeps their text readable.
  if (!charts.empty()) {
    // Placed after the grid, so the iframes are already in the document when the script runs.
    out += "<script>";
    out.append(html::kFrameFitScript);
    out += "</script>";
  }
  out += "</body></html>";
  return out;
}

std::string slideshow_page(const std::vector<std::string>& charts, const SlideshowLayout& layout) {
  // The script takes the index modulo the number of slides, which needs at least one. The grid
  // page differs: without charts it still gives a page.
  if (charts.empty()) return {};
  const std::string width = std::to_string(layout.width);
  const std::string height = std::to_string(layout.height);
  const std::string interval = std::to_string(layout.interval_ms);
  std::string out;
  size_t total = 4096 + layout.heading.size() * 2;
  for (const auto& c : charts) total += c.size() + c.size() / 8 + 256;
  out.reserve(total);
  out +=
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\">";
  html::append_page_height_meta(out, slideshow_height(layout));
  // The temporary vector lasts until the call ends, which is as long as the views over it are
  // needed.
  append_composed_title(out, layout.heading, std::vector<std::string_view>(charts.begin(), charts.end()));
  out +=
      "<style>body{margin:0;padding:24px;background:#f0f2f5;"
      "display:flex;flex-direction:column;align-items:center;font-family:system-ui}.zq-ctrl{display:flex;gap:10px;"
      "margin-top:14px;align-items:center}.zq-btn{cursor:pointer;background:#6366f1;color:#fff;border:none;"
      "border-radius:8px;padding:7px 20px;font-size:14px;font-weight:600}.zq-btn:hover{background:#4f46e5}"
      ".zq-ctr{color:#64748b;font-size:13px;min-width:64px;text-align:center}.zq-prog{width:";
  // The progress bar is as wide as the slides.
  out += width;
  out +=
      "px;height:4px;background:#e2e8f0;border-radius:2px;margin-top:10px;overflow:hidden}.zq-bar{height:100%;"
      "background:#6366f1;border-radius:2px;width:0%}</style></head><body>";
  if (!layout.heading.empty()) {
    out += html::kSlideshowHeadingOpen;
    plot::append_xml_escaped(out, layout.heading);
    out += "</div>";
  }
  for (size_t i = 0; i < charts.size(); ++i) {
    // The script collects slides by the id prefix "zq-s-" in document order, so no other element
    // may have an id starting with it.
    out += "<iframe id=\"zq-s-";
    out += std::to_string(i);
    out += '"';
    html::append_frame_title(out, charts[i], i);
    out += " style=\"";
    // Only the first slide is visible before the script starts, so the slides do not show stacked
    // while loading.
    if (i != 0) out += "display:none;";
    out += "width:";
    out += width;
    out += "px;height:";
    out += height;
    out += "px;border:none;border-radius:12px;overflow:hidden;box-shadow:0 2px 12px rgba(0,0,0,.1)\" srcdoc=\"";
    // Embedded as given, without the responsive style that the grid adds, because a slide has a
    // fixed width.
    html::append_srcdoc_escaped(out, charts[i]);
    out += "\"></iframe>";
  }
  out +=
      "<div class=\"zq-ctrl\"><button class=\"zq-btn\" id=\"zq-p\" aria-label=\"Previous slide\">&#9664;</button><div class=\"zq-ctr\" "
      "id=\"zq-c\">1 / ";
  out += std::to_string(charts.size());
  // show wraps in both directions: with 3 slides, -1 becomes (-1 + 3) % 3 = 2. The bar is set to
  // 0% with its transition off, and the 20 ms delay lets the browser apply that before the
  // animated growth to 100% begins.
  out +=
      "</div><button class=\"zq-btn\" id=\"zq-n\" aria-label=\"Next slide\">&#9654;</button></div><div class=\"zq-prog\"><div "
      "class=\"zq-bar\" id=\"zq-b\"></div></div><script>const slides=document.querySelectorAll('[id^=\"zq-s-\"]');"
      "let idx=0,timer;function show(i){idx=((i%slides.length)+slides.length)%slides.length;slides.forEach((s,j)=>"
      "{s.style.display=j===idx?'':'none';});document.getElementById('zq-c').textContent=(idx+1)+' / '+"
      "slides.length;const b=document.getElementById('zq-b');b.style.transition='none';b.style.width='0%';"
      "setTimeout(()=>{b.style.transition='width ";
  out += interval;
  out += "ms linear';b.style.width='100%';},20);}function play(){clearInterval(timer);timer=setInterval(()=>{show(idx+1);},";
  // The same interval drives the bar's transition and the slide timer; they must agree for the bar
  // to fill as the slide changes.
  out += interval;
  // Both buttons stop the timer before moving and restart it afterwards, so a slide chosen by hand
  // gets a full interval.
  out +=
      ");}show(0);play();document.getElementById('zq-p').onclick=()=>{clearInterval(timer);show(idx-1);play();};"
      "document.getElementById('zq-n').onclick=()=>{clearInterval(timer);show(idx+1);play();};</script></body>"
      "</html>";
  return out;
}

std::string facet_impl(std::string_view options_json) {
  // Read directly rather than through read_command_options, so unreadable text is not reported to
  // an open diagnostics scope.
  const All o = chart_options_from_json(options_json);
  const auto& s = o.style;
  FacetLayout layout;
  if (s.cols) layout.cols = *s.cols;
  if (s.gap) layout.gap = *s.gap;
  if (s.cell_height) layout.cell_height = *s.cell_height;
  layout.title = o.title;
  // The background goes into CSS: a value that could end the rule keeps the
  // default.
  if (s.background && html::css_value_is_safe(*s.background)) layout.background = *s.background;
  // A lasting empty list for absent charts: the page is then an empty grid, and the conditional
  // below can bind a reference without copying the charts.
  static const std::vector<std::string> kNone;
  return facet_page(o.data.charts ? *o.data.charts : kNone, layout);
}

std::string build_slideshow_impl(std::string_view options_json) {
  const All o = chart_options_from_json(options_json);
  const auto& s = o.style;
  // Checked before the list is dereferenced below; an absent list and an empty one both give an
  // empty text.
  if (!o.data.charts || o.data.charts->empty()) return {};
  SlideshowLayout layout;
  if (s.interval_ms) layout.interval_ms = *s.interval_ms;
  if (s.width) layout.width = *s.width;
  if (s.height) layout.height = *s.height;
  // The title wins over the label, and the chosen text serves as both visible heading and document
  // title. With neither, the layout's default heading stays.
  if (!o.title.empty()) layout.heading = o.title;
  else if (s.label) layout.heading = *s.label;
  return slideshow_page(*o.data.charts, layout);
}

}  // namespace zq::charts
