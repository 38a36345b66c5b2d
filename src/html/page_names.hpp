// The names a page gives assistive technology: its document title, the
// titles of the frames a composed page (grid, facet, slideshow) shows its
// charts in, and how deep inside such frames a place of a page lies, so that
// what is written there is escaped once for every frame around it.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zq::html {

// The text of the page's own <title> (in its head; the pages a composed page
// embeds are never read), unescaped; empty when the head has none.
std::string head_title(std::string_view page);

// "<title>" + the text HTML-escaped + "</title>".
void append_document_title(std::string& out, std::string_view title);

// ` title="…"` for the frame that shows `page`: the page's own title, else
// "Chart N" with N counted from 1, so that no frame goes unnamed.
void append_frame_title(std::string& out, std::string_view page, size_t index);

// The document title of a composed page given none of its own: the titles
// of its charts that have one, joined by ", " (empty when none has).
std::string composed_title(std::span<const std::string_view> pages);

// The opening of a slideshow's heading, whose text follows: its line is
// set, so that the slides stand where the page's height and its picture
// count on, whatever the font.
inline constexpr std::string_view kSlideshowHeadingOpen =
    "<div style=\"color:#1e293b;font-family:system-ui;font-size:22px;line-height:26px;font-weight:700;"
    "text-align:center;margin-bottom:16px\">";

// Whether the page shows other pages in srcdoc frames of its own.
bool is_composed_page(std::string_view page);

// How many srcdoc attributes enclose the byte at `at`: 0 in the page's own
// markup, 1 inside a frame of a grid, 2 inside a grid shown in a grid.
size_t srcdoc_depth(std::string_view page, size_t at);

// Page markup as it stands `depth` frames deep (srcdoc-escaped that often),
// and back.
std::string srcdoc_escaped_times(std::string_view markup, size_t depth);
std::string srcdoc_unescaped_times(std::string_view text, size_t depth);

}  // namespace zq::html
