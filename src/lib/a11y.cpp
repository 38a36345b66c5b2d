// Chart.a11y(title, desc): the page's picture named for assistive
// technology, and a composed page named as a document.
#include <optional>

#include "html/escape.hpp"
#include "html/page_names.hpp"
#include "lib/chart_blocks.hpp"

namespace zq::lib {

namespace {

// Where a page's picture opens: its first SVG, else its first canvas (a 3D
// scene or a canvas point page, which draw with a script).
struct Picture {
  size_t at = 0;
  size_t name_end = 0;
  bool svg = false;
};

std::optional<Picture> find_picture(std::string_view page) {
  constexpr std::string_view kSvg = "<svg", kCanvas = "<canvas";
  if (size_t at = page.find(kSvg); at != std::string_view::npos) return Picture{at, at + kSvg.size(), true};
  if (size_t at = page.find(kCanvas); at != std::string_view::npos) return Picture{at, at + kCanvas.size(), false};
  return std::nullopt;
}

// name="value" (XML-escaped) on an opening tag: the tag's own value of that
// name replaced, else the attribute added right after the element's name.
void set_attribute(std::string& tag, size_t name_end, std::string_view name, std::string_view value) {
  std::string key(1, ' ');
  key.append(name).append("=\"");
  const std::string escaped = html::xml_escaped(value);
  if (size_t at = tag.find(key); at != std::string::npos) {
    const size_t begin = at + key.size();
    if (size_t end = tag.find('"', begin); end != std::string::npos) {
      tag.replace(begin, end - begin, escaped);
      return;
    }
  }
  tag.insert(name_end, key + escaped + "\"");
}

// The picture named: an SVG gets role, label, <title> and <desc>; a canvas
// its role, label and description. Inside a composed page's frame the
// picture's markup sits in srcdoc attributes, so what is written there is
// escaped once for every frame around it, and the frame still draws.
std::string named_picture(std::string_view page, std::string_view title, std::string_view desc) {
  const std::optional<Picture> picture = find_picture(page);
  if (!picture) return std::string(page);
  const size_t depth = html::srcdoc_depth(page, picture->at);
  const size_t tag_end = page.find('>', picture->name_end);
  const size_t end = tag_end == std::string_view::npos ? page.size() : tag_end + 1;
  std::string tag = html::srcdoc_unescaped_times(page.substr(picture->at, end - picture->at), depth);
  const size_t name_end = picture->name_end - picture->at;
  std::string named;
  if (picture->svg) {
    named = tag.substr(0, name_end) + " role=\"img\" aria-label=\"" + html::xml_escaped(title) + "\"";
    named += tag.substr(name_end);
    if (tag_end != std::string_view::npos)
      named += "<title>" + html::xml_escaped(title) + "</title><desc>" + html::xml_escaped(desc) + "</desc>";
  } else {
    if (!desc.empty()) set_attribute(tag, name_end, "aria-description", desc);
    set_attribute(tag, name_end, "aria-label", title);
    set_attribute(tag, name_end, "role", "img");
    named = std::move(tag);
  }
  std::string out;
  out.reserve(page.size() + 4 * (title.size() + desc.size()) + 64);
  out.append(page.substr(0, picture->at));
  out += html::srcdoc_escaped_times(named, depth);
  out.append(page.substr(end));
  return out;
}

// `element` in the page's own head, in place of the one that opens with
// `open` and ends with `close` there, else before "</head>".
void set_head_element(std::string& page, std::string_view open, std::string_view close, std::string_view element) {
  const size_t head_end = page.find("</head>");
  if (head_end == std::string::npos) return;
  const size_t at = page.find(open);
  if (at != std::string::npos && at < head_end) {
    const size_t stop = page.find(close, at + open.size());
    if (stop != std::string::npos && stop < head_end) {
      page.replace(at, stop + close.size() - at, element);
      return;
    }
  }
  page.insert(head_end, element);
}

// A composed page has no picture of its own: the title names the document
// (a browser tab, a screen reader on opening it), the description is the
// document's.
void name_document(std::string& page, std::string_view title, std::string_view desc) {
  std::string element;
  html::append_document_title(element, title);
  set_head_element(page, "<title>", "</title>", element);
  if (desc.empty()) return;
  constexpr std::string_view kDescription = "<meta name=\"description\" content=\"";
  element.assign(kDescription);
  html::append_xml_escaped(element, desc);
  element += "\">";
  set_head_element(page, kDescription, "\">", element);
}

}  // namespace

std::string a11y(std::string_view page, std::string_view title, std::string_view desc) {
  std::string out = named_picture(page, title, desc);
  if (html::is_composed_page(page)) name_document(out, title, desc);
  return out;
}

}  // namespace zq::lib
