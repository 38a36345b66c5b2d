#include "html/page_names.hpp"

#include "html/escape.hpp"

namespace zq::html {

std::string head_title(std::string_view page) {
  // Only the page's own head counts: a composed page holds its cells' pages,
  // titles and all, in its body.
  constexpr std::string_view kOpen = "<title>", kClose = "</title>";
  const size_t open = page.find(kOpen);
  if (open == std::string_view::npos || open > page.find("<body")) return {};
  const size_t begin = open + kOpen.size();
  const size_t end = page.find(kClose, begin);
  if (end == std::string_view::npos) return {};
  std::string out;
  append_xml_unescaped(out, page.substr(begin, end - begin));
  return out;
}

void append_document_title(std::string& out, std::string_view title) {
  out += "<title>";
  append_html_escaped(out, title);
  out += "</title>";
}

void append_frame_title(std::string& out, std::string_view page, size_t index) {
  out += " title=\"";
  const std::string title = head_title(page);
  if (title.empty()) out += "Chart " + std::to_string(index + 1);
  else append_xml_escaped(out, title);
  out += '"';
}

std::string composed_title(std::span<const std::string_view> pages) {
  std::string out;
  for (std::string_view page : pages) {
    const std::string title = head_title(page);
    if (title.empty()) continue;
    if (!out.empty()) out += ", ";
    out += title;
  }
  return out;
}

bool is_composed_page(std::string_view page) {
  // Frames nested deeper write their attribute's quotes escaped; only the
  // page's own frames write srcdoc=" as it stands.
  return page.find("srcdoc=\"") != std::string_view::npos;
}

size_t srcdoc_depth(std::string_view page, size_t at) {
  // Each level's attribute is delimited by the quote escaped once more than
  // the level around it (", then &quot;, then &amp;quot;), and holds no such
  // delimiter of its own: the first one after the opening ends it.
  size_t depth = 0, from = 0;
  std::string quote = "\"";
  while (true) {
    const std::string open = "srcdoc=" + quote;
    const size_t found = page.find(open, from);
    if (found == std::string_view::npos || found >= at) return depth;
    const size_t value = found + open.size();
    const size_t close = page.find(quote, value);
    if (close != std::string_view::npos && close <= at) {
      from = close + quote.size();
      continue;
    }
    ++depth;
    from = value;
    quote = srcdoc_escape(quote);
  }
}

std::string srcdoc_escaped_times(std::string_view markup, size_t depth) {
  std::string out(markup);
  for (size_t i = 0; i < depth; ++i) out = srcdoc_escape(out);
  return out;
}

std::string srcdoc_unescaped_times(std::string_view text, size_t depth) {
  // srcdoc escaping leaves "&" only as the start of &amp; or &quot;, so the
  // XML reading of those two entities undoes it exactly.
  std::string out(text);
  for (size_t i = 0; i < depth; ++i) {
    std::string once;
    once.reserve(out.size());
    append_xml_unescaped(once, out);
    out = std::move(once);
  }
  return out;
}

}  // namespace zq::html
