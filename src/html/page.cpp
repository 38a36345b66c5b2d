/*
 * Assembles a chart page around an SVG and later edits finished pages in place. A page is written
 * in the order head, SVG, tail, with one id in head and tail so that the script finds its wrapper.
 * The tail searches the text already written to choose its script parts, so the SVG has to be in
 * place before it. The edits (still marks, background, added layout) find their spot by searching
 * for the same constants the writers put out, so those texts serve as anchors as well as content.
 */
#include "html/page.hpp"
#include "html/page_text.hpp"

#include <algorithm>

#include "html/escape.hpp"
#include "html/find_text.hpp"
#include "html/hover.hpp"
#include "html/page_script.hpp"
#include "core/text/digit_writers.hpp"
#include "core/text/page_copy.hpp"

namespace zq::html {

// Atomic, so threads that build pages at the same time can draw ids from it without a lock.
std::atomic<uint64_t> PAGE_ID_COUNTER{1};

// The card ignores the pointer while hidden and takes it once it has the zq-vis class, which lets
// its navigation buttons be clicked. A disabled button is faded and gives up pointer events again.
const std::string_view kPageStyleCard =
    "<style>"
    "#zq-tip{position:absolute;z-index:999999;pointer-events:none;opacity:0;transition:opacity .15s,transform .15s;"
    "transform:translateY(6px) scale(.97);background:#0b0e18;color:#f1f5f9;"
    "font-family:-apple-system,BlinkMacSystemFont,'Segoe UI',Roboto,sans-serif;font-size:13px;border-radius:10px;"
    "min-width:160px;max-width:340px;box-shadow:0 4px 20px rgba(0,0,0,.45),0 0 0 1px rgba(255,255,255,.08);"
    "overflow:hidden}"
    "#zq-tip.zq-vis{opacity:1;transform:translateY(0) scale(1);pointer-events:auto}"
    ".zq-nav{display:flex;align-items:center;justify-content:space-between;padding:5px 10px;"
    "border-top:1px solid rgba(255,255,255,.08)}"
    ".zq-nav-btn{cursor:pointer;padding:0 10px;border-radius:5px;height:22px;line-height:22px;font-size:18px;"
    "background:rgba(255,255,255,.10);color:#e2e8f0;user-select:none;flex-shrink:0}"
    ".zq-nav-btn:hover{background:rgba(255,255,255,.22)}"
    ".zq-nav-dis{opacity:.25;pointer-events:none}"
    ".zq-nav-ctr{flex:1;text-align:center;font-size:11px;color:#94a3b8}"
    ".zq-head{padding:10px 14px 6px;font-weight:700;font-size:14px;color:#e2e8f0;"
    "border-bottom:1px solid rgba(255,255,255,.08)}"
    ".zq-body{padding:8px 14px 12px}"
    ".zq-row{display:flex;justify-content:space-between;align-items:baseline;gap:14px;padding:3px 0;"
    "border-bottom:1px solid rgba(255,255,255,.04)}"
    ".zq-row:last-child{border-bottom:none}"
    ".zq-key{color:#94a3b8;font-size:12px;white-space:nowrap}"
    ".zq-val{font-weight:600;font-size:12px;color:#f8fafc;text-align:right;word-break:break-all}"
    "#zq-tip img{display:block;width:100%;max-height:210px;object-fit:contain;"
    "border-top:1px solid rgba(255,255,255,.07)}"
    "#zq-tip video{display:block;width:100%;border-top:1px solid rgba(255,255,255,.07)}"
    ".zq-html{padding:8px 14px;font-size:12px;border-top:1px solid rgba(255,255,255,.07)}"
    "[data-idx]{cursor:pointer;transition:opacity .25s,filter .2s,transform .25s}"
    "[data-idx]:hover{filter:brightness(1.12) saturate(1.08)}"
    ".zq-cpanel{position:absolute;bottom:10px;left:50%;transform:translateX(-50%);background:#0b0e18;"
    "color:#f1f5f9;border-radius:10px;padding:8px 16px;font-size:12px;font-family:-apple-system,Arial,sans-serif;"
    "box-shadow:0 8px 24px rgba(0,0,0,.4);z-index:20;white-space:nowrap;display:none}"
    ".zq-cls-x{cursor:pointer;color:#94a3b8;margin-left:6px;font-size:13px}"
    ".zq-cls-x:hover{color:#f87171}"
    "</style>";

// still_page_marks searches for this text as one block, so it must reach the page unchanged. Most
// keyframes state only their start and run to the mark's own style. The fill-box setting measures
// the transform origin on the mark itself, which lets a bar grow from its own bottom edge instead
// of from a point of the whole SVG.
const std::string_view kPageStyleMarks =
    "<style>"
    "body{margin:0;background:transparent;display:flex;justify-content:center;align-items:center;padding:0}"
    "@keyframes zq-i{from{opacity:0;transform:translateY(8px) scale(.94)}}"
    "@keyframes zq-bar{from{opacity:0;transform:scaleY(0)}}"
    "@keyframes zq-pop{0%{opacity:0;transform:scale(0)}70%{transform:scale(1.08)}100%{opacity:1;transform:scale(1)}}"
    "@keyframes zq-arc{from{opacity:0;transform:scale(.82) rotate(-6deg)}}"
    "@keyframes zq-fn{from{opacity:0;transform:scaleX(.7) translateY(8px)}}"
    "svg rect[data-idx]{transform-box:fill-box;transform-origin:bottom center;"
    "animation:zq-bar .5s cubic-bezier(.22,.61,.36,1) both}"
    "svg rect[data-idx]:hover{transform:scaleY(1.03);filter:brightness(1.12) saturate(1.1)}"
    "svg circle[data-idx]{transform-box:fill-box;transform-origin:center;"
    "animation:zq-pop .42s cubic-bezier(.34,1.56,.64,1) both}"
    "svg circle[data-idx]:hover{transform:scale(1.3);filter:brightness(1.15)}"
    "svg path[data-idx]{transform-box:fill-box;transform-origin:center;"
    "animation:zq-arc .48s cubic-bezier(.22,.61,.36,1) both}"
    "svg path[data-idx]:hover{filter:brightness(1.1) drop-shadow(0 2px 8px rgba(0,0,0,.2))}"
    "svg polygon[data-idx]{transform-box:fill-box;transform-origin:center;"
    "animation:zq-fn .48s cubic-bezier(.22,.61,.36,1) both}"
    "svg line[data-idx]{animation:zq-i .45s cubic-bezier(.22,.61,.36,1) both}"
    ".zq-bg{fill:transparent}"
    "</style>";

namespace {

constexpr std::string_view kHeadStart = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
// Stops inside the id attribute: the page id follows, and kWrapperEnd begins with the quote that
// closes it.
constexpr std::string_view kWrapperStart = "</head><body><div id=\"zqp";
constexpr std::string_view kWrapperEnd =
    "\" style=\"position:relative;display:inline-block;border-radius:12px;overflow:hidden;"
    "box-shadow:0 2px 8px rgba(0,0,0,.07),0 0 0 1px rgba(0,0,0,.04)\">";
// Stops inside the getElementById argument, whose "zqp" prefix must match the one in
// kWrapperStart.
constexpr std::string_view kTailStart =
    "<div class=\"zq-sel-ov\" style=\"display:none\"></div><div class=\"zq-cpanel\"></div>"
    "<script>(function(){\nvar wrap=document.getElementById('zqp";
// The script takes the id off the wrapper as soon as it holds the element. page_with_bar_layout
// also uses this text to find where the page's script begins.
constexpr std::string_view kTailAfterId =
    "');if(!wrap)return;wrap.removeAttribute('id');\nvar svg=wrap.querySelector('svg');var data=";
constexpr std::string_view kPageEnd = "</div></body></html>";

// Lets a title with none of these four characters be copied as it stands, without the escaping
// pass.
bool needs_title_escape(std::string_view t) { return t.find_first_of("&<>\"") != std::string_view::npos; }

}  // namespace

std::string page_title_escape(std::string_view text) {
  if (!needs_title_escape(text)) return std::string(text);
  return html_escape_text(text);
}

void html_write_page_head(std::string& out, std::string_view title, uint64_t page_id) {
  html_write_page_head(out, title, page_id, PageHeadStyle{});
}

void html_write_page_head(std::string& out, std::string_view title, uint64_t page_id, const PageHeadStyle& style) {
  out.append(kHeadStart);
  if (needs_title_escape(title)) append_html_escaped(out, title);
  else out.append(title);
  out.append(kAnchorTitleEnd);
  // The caller's rules come ahead of the page's own styles, so at equal specificity and importance
  // the page's rules win.
  if (!style.style.empty()) {
    out.append("<style>");
    out.append(style.style);
    out.append("</style>");
  }
  text::append_bytes(out, kPageStyleCard);
  text::append_bytes(out, kPageStyleMarks);
  out.append(kWrapperStart);
  text::push_u64(out, page_id);
  // The leading quote closes the id, and the quote that opens kWrapperEnd closes the class. Id 7
  // with class "a" gives id="zqp7" class="a" style=... in the wrapper tag.
  if (!style.wrapper_class.empty()) {
    out.append("\" class=\"");
    out.append(style.wrapper_class);
  }
  out.append(kWrapperEnd);
}

namespace {

// Room kept after a page for the inserted blocks (the usual script is under 1 KB).
constexpr size_t kInsertRoom = 4096;

// Room for the tail: 20 is the digit count of the largest uint64_t, 2 the length of the "[]" that
// stands for empty hover data. One layout script at most is written, so only the longest of the
// three counts. The legend buttons are counted whether or not the page will need them.
size_t tail_bytes(std::string_view hover_json) {
  return kTailStart.size() + 20 + kTailAfterId.size() + std::max<size_t>(2, hover_json.size()) +
         kPageScriptRest.size() + kPageScriptButtons.size() +
         std::max({kPageScriptBars.size(), kPageScriptPlot.size(), kPageScriptPie.size()}) +
         kPageScriptEnd.size() +
         kPageEnd.size();
}

}  // namespace

// Leaves out the title, the SVG and the hover data, which the caller adds. The result is at least
// 17669 + 4096 = 21765 bytes.
size_t page_frame_bytes() {
  const size_t fixed = kHeadStart.size() + kAnchorTitleEnd.size() + kPageStyleCard.size() + kPageStyleMarks.size() +
                       kWrapperStart.size() + kWrapperEnd.size() + 20 + tail_bytes({});
  return std::max<size_t>(17669, fixed) + kInsertRoom;
}

namespace {

// The opening tag of the page's first SVG (empty without one).
std::string_view first_svg_tag(std::string_view page) {
  // The result is a view into `page` that stops before the '>', so it must not be used after the
  // page has been changed.
  const size_t at = page.find("<svg");
  if (at == std::string_view::npos) return {};
  const size_t end = page.find('>', at);
  return page.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

// The value of a fact attribute of the SVG root tag ("" when absent).
std::string_view fact_of(std::string_view tag, std::string_view attribute) {
  // Callers pass the name with a leading space, the equals sign and the opening quote, as in '
  // data-zq-bars="'. The space keeps a longer name with the same ending from matching, and the
  // value starts right after the match.
  const size_t at = tag.find(attribute);
  if (at == std::string_view::npos) return {};
  const size_t start = at + attribute.size();
  const size_t end = tag.find('"', start);
  return tag.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// The layout a page carries from the start: bar pages whose SVG holds its
// own legend (said by the facts, or the series of grouped and stacked bars),
// plots with a legend whose marks carry their values, and pies. The others
// get it from the Chart methods that lay the picture out again.
std::string_view layout_needed(std::string_view page) {
  const std::string_view tag = first_svg_tag(page);
  const std::string_view bars = fact_of(tag, " data-zq-bars=\"");
  // A non-empty bars fact settles the choice: the page gets the bar layout or none, and the pie
  // and plot tests are not reached. The spaces around "group" and "stack" make them match as whole
  // words inside the value.
  if (!bars.empty()) {
    const bool series = bars.find(" group ") != std::string_view::npos || bars.find(" stack ") != std::string_view::npos;
    return series || bars.ends_with(" legend") ? kPageScriptBars : std::string_view{};
  }
  if (tag.find(" data-zq-pie=\"") != std::string_view::npos) return kPageScriptPie;
  const std::string_view values = fact_of(tag, " data-zq-values=\"");
  return values.ends_with(" legend") ? kPageScriptPlot : std::string_view{};
}

}  // namespace

void html_write_page_tail(std::string& out, uint64_t page_id, std::string_view hover_json) {
  // Grows the string once for the whole tail, plus room for blocks that later edits insert.
  const size_t room = tail_bytes(hover_json) + kInsertRoom;
  if (out.capacity() - out.size() < room) out.reserve(out.size() + room);
  out.append(kTailStart);
  text::push_u64(out, page_id);
  out.append(kTailAfterId);
  // Without hover data an empty array is written, since "var data=" with nothing after it would be
  // a syntax error that stops the whole script.
  if (hover_json.empty()) out.append("[]");
  else append_script_safe(out, hover_json);
  text::append_bytes(out, kPageScriptRest);
  // Searches what has been written so far, so a legend counts only if the SVG was appended before
  // this call.
  if (out.find(kLegendEntryOpen) != std::string::npos) text::append_bytes(out, kPageScriptButtons);
  // The view returned points at a script constant and not into `out`, so it stays valid while
  // `out` grows.
  text::append_bytes(out, layout_needed(out));
  text::append_bytes(out, kPageScriptEnd);
  out.append(kPageEnd);
}

std::string page_with_bar_layout(std::string page) {
  const std::string_view tag = first_svg_tag(page);
  // Looser than layout_needed: the attribute alone is enough, with no test for a legend or for
  // grouped bars. Despite the function's name, pies and plots get their layouts here too.
  std::string_view layout;
  if (tag.find(" data-zq-bars=\"") != std::string_view::npos) layout = kPageScriptBars;
  else if (tag.find(" data-zq-pie=\"") != std::string_view::npos) layout = kPageScriptPie;
  else if (tag.find(" data-zq=\"") != std::string_view::npos) layout = kPageScriptPlot;
  else return page;
  // One of these functions in the page means that a layout is already there, and a second is not
  // added.
  for (std::string_view marker : {"function barInit(", "function plotInit(", "function pieInit("})
    if (page.find(marker) != std::string::npos) return page;
  // The search for the script's end starts from the script's opening, so an equal text earlier in
  // the page is not taken. The layout lands just before the closing part, where
  // html_write_page_tail puts it too. A page without either anchor comes back unchanged.
  const size_t script = page.find(kTailAfterId);
  if (script == std::string::npos) return page;
  const size_t end = page.find(kPageScriptEnd, script);
  if (end == std::string::npos) return page;
  page.insert(end, layout);
  return page;
}

namespace {

// kPageStyleMarks with every animation declaration blanked out with spaces:
// the same length, so a head already written can be switched in place. The
// declaration goes as a whole: even "animation:none" has the browser look
// at each mark's animations whenever its style changes, a cost paid by
// every mark a re-layout moves.
const std::string& still_marks_style() {
  // Built on the first call and shared afterwards; initialising a local static is thread-safe.
  static const std::string still = [] {
    std::string s(kPageStyleMarks);
    constexpr std::string_view key = "animation:";
    // Each round blanks the key it has found, so searching again from the same position moves on
    // to the next one. The ';' or '}' that ends a declaration is kept, so "animation:zq-bar .5s
    // ... both}" becomes spaces and "}". An animation added to the style must end with one of
    // those two characters.
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at)) {
      const size_t end = s.find_first_of(";}", at);
      s.replace(at, end - at, std::string(end - at, ' '));
    }
    return s;
  }();
  return still;
}

}  // namespace

bool too_many_marks_to_animate(std::string_view svg) {
  // A mark with a card takes 40 bytes at the least: a smaller picture cannot
  // hold that many, and is not scanned.
  if (svg.size() < kMostAnimatedMarks * 40) return false;
  // A count capped at one above the limit is enough to decide. A picture with exactly
  // kMostAnimatedMarks marks is still animated.
  return count_text(svg, kCardedMark, kMostAnimatedMarks + 1) > kMostAnimatedMarks;
}

bool too_many_marks_to_animate(const PageText& page) {
  if (page.size() < kMostAnimatedMarks * 40) return false;
  return page.count_within_pieces(kCardedMark, kMostAnimatedMarks + 1) > kMostAnimatedMarks;
}

void still_page_marks(PageText& page) { page.replace_first(kPageStyleMarks, still_marks_style()); }

// Does nothing when the style block is absent or was switched before. Both texts have the same
// length, so the rest of the page does not move.
void still_page_marks(std::string& page) {
  const size_t at = page.find(kPageStyleMarks);
  if (at != std::string::npos) page.replace(at, kPageStyleMarks.size(), still_marks_style());
}

std::string html_build_page(std::string_view title, std::string_view svg, std::string_view hover_json) {
  uint64_t id = next_page_id();
  std::string out;
  // Adds the three variable parts to the fixed frame, so the steps below seldom have to
  // reallocate.
  out.reserve(title.size() + svg.size() + hover_json.size() + page_frame_bytes());
  html_write_page_head(out, title, id);
  // Done while `out` holds only the head, so the search is short and cannot run into the SVG.
  if (too_many_marks_to_animate(svg)) still_page_marks(out);
  text::append_bytes(out, svg);
  html_write_page_tail(out, id, hover_json);
  return out;
}

// Expects an SVG whose root is still open and closes it here; one that is already closed would get
// a second end tag.
std::string svg_finish_page(std::string svg, std::string_view title, std::span<const HoverItem> items) {
  svg.append("</svg>");
  std::string json = hover_items_to_json(items);
  return html_build_page(title, svg, json);
}

// `needle` holds the name, the equals sign and the opening quote. The value must be digits with an
// optional sign, so "12.5" and "100%" give 0. A missing attribute gives 0 as well, which callers
// cannot tell from a written "0".
int32_t read_int_attribute(std::string_view tag, std::string_view needle) {
  size_t at = tag.find(needle);
  if (at == std::string_view::npos) return 0;
  size_t begin = at + needle.size();
  size_t close = tag.find('"', begin);
  if (close == std::string_view::npos) return 0;
  std::string_view s = tag.substr(begin, close - begin);
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return 0;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
    // Checked after each digit, so `v` is at most 2147483648 before the next multiplication and
    // cannot overflow 64 bits. That one value is let through because it is valid with a minus
    // sign; the test after the loop turns it down without one.
    if (v > 2147483648LL) return 0;
  }
  if (neg) v = -v;
  if (v > 2147483647LL) return 0;
  return static_cast<int32_t>(v);
}

std::pair<int32_t, int32_t> svg_read_size(std::string_view page) {
  size_t from = 0;
  while (true) {
    size_t at = page.find("<svg", from);
    if (at == std::string_view::npos) break;
    size_t close = page.find('>', at);
    std::string_view tag = page.substr(at, close == std::string_view::npos ? std::string_view::npos : close - at);
    int32_t w = read_int_attribute(tag, "width=\"");
    int32_t h = read_int_attribute(tag, "height=\"");
    // An SVG without two positive whole sizes, for example one with width="100%", is passed over
    // and the next is tried. If none qualifies the answer is 900 by 480.
    if (w > 0 && h > 0) return {w, h};
    from = at + 4;
  }
  return {900, 480};
}

// Known words map to the chart's own shades and not to the CSS colours of the same name: "green"
// gives #2a9d8f. The match is exact and in lower case; other text comes back as the caller's own
// view, so it must stay alive.
std::string_view background_colour_word(std::string_view c) {
  struct Word {
    std::string_view word, css;
  };
  static constexpr Word words[] = {
      {"red", "#e63946"},    {"blue", "#1d7ce7"},  {"green", "#2a9d8f"}, {"yellow", "#ffd166"},
      {"orange", "#f4a261"}, {"purple", "#9d4edd"}, {"pink", "#e91e8c"}, {"grey", "#6c757d"},
      {"gray", "#6c757d"},   {"white", "#ffffff"},  {"black", "#1a1a2e"}, {"none", "transparent"},
      {"transparent", "transparent"},
  };
  for (const Word& w : words)
    if (w.word == c) return w.css;
  return c;
}

// Changes the first match only and returns false, with the page untouched, when there is none.
bool replace_first(std::string& page, std::string_view from, std::string_view to) {
  const size_t at = find_text(page, from);
  if (at == std::string::npos) return false;
  page.replace(at, from.size(), to);
  return true;
}

namespace {

// One body for both page forms, a single string and a PageText, so that their edits stay the same.
template <class Page>
void set_background(Page& page, std::optional<std::string_view> colour) {
  // Tested before use because the colour goes into the style rules without escaping. An absent,
  // empty or refused colour leaves the page as it was.
  if (!colour || colour->empty() || !css_value_is_safe(*colour)) return;
  std::string_view css = background_colour_word(*colour);
  std::string fill = ".zq-bg{fill:";
  fill.append(css).append("}");
  replace_first(page, kAnchorBackground, fill);
  // "!important" makes this override the transparent body background of the marks style. The block
  // ends with "</head>" because it takes the place of the anchor, and the head must still be
  // closed. For "white" the two edits write ".zq-bg{fill:#ffffff}" and
  // "html,body{background:#ffffff!important}".
  std::string block = "<style>html,body{background:";
  block.append(css).append("!important}</style></head>");
  replace_first(page, kAnchorHeadEnd, block);
}

}  // namespace

std::string page_set_background(std::string page, std::optional<std::string_view> colour) {
  set_background(page, colour);
  return page;
}

void page_set_background(PageText& page, std::optional<std::string_view> colour) { set_background(page, colour); }

}  // namespace zq::html
