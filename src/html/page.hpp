// The interactive page every chart becomes: head with the shared styles, the
// wrapper div around the chart's SVG, the selection overlay, the statistics
// panel and the page script fed with the hover JSON.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "html/page_text.hpp"

namespace zq::html {

struct HoverItem;
class PageText;

// Process-wide page id source; the first page gets 1. Page ids appear in the
// page as "zqp" followed by the decimal id.
extern std::atomic<uint64_t> PAGE_ID_COUNTER;
// The counter's value before one atomic increment.
inline uint64_t next_page_id() { return PAGE_ID_COUNTER.fetch_add(1, std::memory_order_seq_cst); }

// Texts of the page that later edits search for (first occurrence counts).
inline constexpr std::string_view kAnchorTitleEnd = "</title>";
inline constexpr std::string_view kAnchorHeadEnd = "</head>";
inline constexpr std::string_view kAnchorBodyEnd = "</body>";
inline constexpr std::string_view kAnchorBackground = ".zq-bg{fill:transparent}";
inline constexpr std::string_view kAnchorWrapperStyleTail =
    "border-radius:12px;overflow:hidden;box-shadow:0 2px 8px rgba(0,0,0,.07),0 0 0 1px rgba(0,0,0,.04)\">";
inline constexpr std::string_view kAnchorSelectionOverlay = "<div class=\"zq-sel-ov\"";
inline constexpr std::string_view kAnchorWrapperId = "id=\"zq";
inline constexpr std::string_view kAnchorSvgEnd = "</svg>";

// The two shared style blocks of the head.
extern const std::string_view kPageStyleCard;
extern const std::string_view kPageStyleMarks;

// Head: doctype through the wrapper's opening tag.
void html_write_page_head(std::string& out, std::string_view title, uint64_t page_id);
// What a page's style adds to the head as it is written: a class on the
// wrapper and a style block right after the title (a statistical theme's
// scope and its rules); nothing for empty texts.
struct PageHeadStyle {
  std::string_view wrapper_class;
  std::string_view style;
};
void html_write_page_head(std::string& out, std::string_view title, uint64_t page_id, const PageHeadStyle& style);
// Tail: overlay, panel, page script with the hover JSON, closing tags. The JSON
// is passed through append_script_safe so it cannot end the script. The page
// is left with room for the blocks that the global configuration inserts
// before "</body>", so that a large page is not moved again for them.
void html_write_page_tail(std::string& out, uint64_t page_id, std::string_view hover_json);
// The page with the layout of its facts in its page script (the bar layout
// where its SVG holds bar layout facts, else the plot layout where it has a
// plot area), for the Chart methods that lay the picture out again (legend,
// chips, sort, flip, bar gap, margin): unchanged when its SVG has neither
// or its script already has the layout.
std::string page_with_bar_layout(std::string page);
// Bytes of the head and tail around a page's SVG, without the title and the
// hover JSON, and with the room that the tail keeps (below).
size_t page_frame_bytes();
// Head + svg + tail with the next page id, in one allocation.
// Entry animations of SVG marks run on the browser's main thread and slow a
// page's first paint more than in proportion past a few thousand marks (a
// 5000-candle page took seconds): a picture with more marks than this opens
// without them.
inline constexpr size_t kMostAnimatedMarks = 2500;
// What every mark with a card carries, and only once.
inline constexpr std::string_view kCardedMark = " data-idx=\"";
bool too_many_marks_to_animate(std::string_view svg);
bool too_many_marks_to_animate(const PageText& page);
// Switches a written page head's mark style to the one without animations.
void still_page_marks(std::string& page);
void still_page_marks(PageText& page);

std::string html_build_page(std::string_view title, std::string_view svg, std::string_view hover_json);
// Closes an SVG that lacks "</svg>" and builds the page with the items' JSON.
std::string svg_finish_page(std::string svg, std::string_view title, std::span<const HoverItem> items);

// HTML text escape of a title (& < > ").
std::string page_title_escape(std::string_view text);

// Width and height of the first <svg> tag that has both above 0; 900 x 480 otherwise.
std::pair<int32_t, int32_t> svg_read_size(std::string_view page);
// Decimal i32 after the first `needle` up to the next '"'; 0 when anything is off.
int32_t read_int_attribute(std::string_view tag, std::string_view needle);

// Colour words (red, blue, ..., none, transparent) to CSS colours; other text unchanged.
std::string_view background_colour_word(std::string_view colour);
// Page background: the .zq-bg fill and a head style block; absent/empty: unchanged.
std::string page_set_background(std::string page, std::optional<std::string_view> colour);
void page_set_background(PageText& page, std::optional<std::string_view> colour);

// Replaces the first `from` in `page` by `to`; false when absent.
bool replace_first(std::string& page, std::string_view from, std::string_view to);

}  // namespace zq::html
