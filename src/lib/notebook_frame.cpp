#include "lib/notebook_frame.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/text/text_digest.hpp"
#include "html/escape.hpp"
#include "html/frame_script.hpp"
#include "html/page.hpp"
#include "html/page_height.hpp"
#include "html/page_names.hpp"
#include "html/script_values.hpp"
#include "html/svg_tags.hpp"
#include "lib/chart_page.hpp"
#include "lib/grid_page.hpp"
#include "plot/default/canvas_picture.hpp"
#include "plot/scene/scene_picture.hpp"

namespace zq::lib {

namespace {

// Behind a page without a background of its own: what the notebook's theme
// has behind the frame never shows through. The page's own rules come later
// and win.
constexpr std::string_view kFrameBackground = "<style>html{background:#fff}</style>";
// A page's rounded, shadowed card, flat inside the frame.
constexpr std::string_view kCardStyle =
    "border-radius:12px;overflow:hidden;box-shadow:0 2px 8px rgba(0,0,0,.07),0 0 0 1px rgba(0,0,0,.04)";
constexpr std::string_view kFlatCard = "border-radius:0;overflow:hidden";
constexpr std::string_view kFrameScriptOpen = "<script>", kFrameScriptClose = "</script>";

// The output's box opens with these classes, the exporters' "hidden" ones
// (JupyterLab's and nbconvert's lab template's, the classic template's), so
// that where a sanitiser keeps only classes and prints the rest as text,
// none of that text shows; the inline style, which every viewer that keeps
// styles keeps, shows the box again.
constexpr std::string_view kHiddenClasses = " lm-Widget lm-mod-hidden hidden";
// The live frame waits out of sight until its page runs and shows it.
constexpr std::string_view kLiveOpen = "<div class=\"zq-nb-live\" style=\"height:0;overflow:hidden\">";
constexpr std::string_view kPictureHint =
    "A picture of the chart: its live page shows where the notebook is trusted and its scripts run";

// Where the background rule goes: after "<head>", else after a leading
// doctype (a rule before it would switch the page to quirks mode), else first.
size_t background_position(std::string_view page) {
  constexpr std::string_view head = "<head>";
  if (size_t at = page.find(head); at != std::string_view::npos) return at + head.size();
  if (page.starts_with("<!")) {
    if (size_t close = page.find('>'); close != std::string_view::npos) return close + 1;
  }
  return 0;
}

// The page as the frame shows it, in pieces of text that are never copied
// into one: background first, every card flat, the frame's script last.
std::vector<std::string_view> framed_pieces(std::string_view page) {
  struct Cut {
    size_t at, len;
    std::vector<std::string_view> put;
  };
  std::vector<Cut> cuts;
  cuts.push_back({background_position(page), 0, {kFrameBackground}});
  for (size_t at = page.find(kCardStyle); at != std::string_view::npos; at = page.find(kCardStyle, at + 1))
    cuts.push_back({at, kCardStyle.size(), {kFlatCard}});
  // The last "</body>" is the page's own: those before it can belong to
  // pages embedded in a grid's cells.
  const size_t end = page.rfind("</body>");
  cuts.push_back({end == std::string_view::npos ? page.size() : end, 0,
                  {kFrameScriptOpen, html::kFrameFitScript, html::kPictureBesideScript, kFrameScriptClose}});
  std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.at < b.at; });
  std::vector<std::string_view> pieces;
  size_t from = 0;
  for (const Cut& c : cuts) {
    if (c.at < from) continue;
    pieces.push_back(page.substr(from, c.at - from));
    pieces.insert(pieces.end(), c.put.begin(), c.put.end());
    from = c.at + c.len;
  }
  pieces.push_back(page.substr(from));
  return pieces;
}

// Writes into a buffer, or only counts when it has none: the same calls
// give the size and then the text.
class Writer {
 public:
  explicit Writer(char* buffer) : p_(buffer) {}
  void raw(std::string_view s) {
    if (p_) std::memcpy(p_ + n_, s.data(), s.size());
    n_ += s.size();
  }
  void ch(char c) {
    if (p_) p_[n_] = c;
    ++n_;
  }
  // A character reference for a code point.
  void reference(uint32_t cp) {
    char buf[16];
    char* e = buf + sizeof buf;
    char* b = e;
    *--b = ';';
    do {
      *--b = static_cast<char>('0' + cp % 10);
      cp /= 10;
    } while (cp);
    *--b = '#';
    *--b = '&';
    raw(std::string_view(b, static_cast<size_t>(e - b)));
  }
  size_t size() const { return n_; }

 private:
  char* p_;
  size_t n_ = 0;
};

// Text in markup (an attribute's value or an element's text): XML-escaped,
// and beyond ASCII written as references when `ascii`.
void put_text(Writer& w, std::string_view s, bool ascii) {
  size_t run = 0;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::string_view rep;
    size_t len = 1;
    uint32_t cp = 0;
    if (b == '&') rep = "&amp;";
    else if (b == '<') rep = "&lt;";
    else if (b == '>') rep = "&gt;";
    else if (b == '"') rep = "&quot;";
    else if (b == '\'') rep = "&#39;";
    else if (b >= 0x80 && ascii) cp = html::utf8_code_point_at(s, i, len);
    else {
      ++i;
      continue;
    }
    w.raw(s.substr(run, i - run));
    if (cp) w.reference(cp);
    else w.raw(rep);
    i += len;
    run = i;
  }
  w.raw(s.substr(run));
}

// A page mostly of characters beyond ASCII is written as it is: references
// would make its output much larger.
bool writes_ascii(std::string_view page) {
  size_t beyond = 0;
  for (char c : page) beyond += static_cast<unsigned char>(c) >= 0x80;
  return beyond * 16 <= page.size();
}

void write_output(Writer& w, std::string_view page, const NotebookPicture& picture, bool picture_beside, bool ascii) {
  const std::string_view name = picture.name;
  w.raw("<div class=\"zq-nb");
  w.raw(kHiddenClasses);
  w.raw("\" id=\"");
  w.raw(picture.id);
  w.raw("\" style=\"display:block!important\">");
  // Where this style survives, the picture beside the output shows: this
  // output's own picture steps aside.
  if (picture_beside && !picture.url.empty()) {
    w.raw("<style>#");
    w.raw(picture.id);
    w.raw(" .zq-nb-pic{display:none!important}</style>");
  }
  if (picture.url.empty()) {
    w.raw(
        "<div class=\"zq-nb-pic\" style=\"padding:12px 16px;border:1px dashed #94a3b8;border-radius:8px;"
        "color:#334155;background:#f8fafc;font:14px/1.5 system-ui,sans-serif\">");
    if (!name.empty()) {
      w.raw("<b>");
      put_text(w, name, true);
      w.raw("</b>: ");
    }
    w.raw("this chart is drawn by its page's script, which runs where the notebook is trusted.</div>");
  } else {
    w.raw("<img class=\"zq-nb-pic\" src=\"");
    w.raw(picture.url);  // a data address in ASCII: no quote, no ampersand
    w.raw("\" alt=\"");
    put_text(w, name.empty() ? std::string_view("chart") : name, true);
    w.raw("\" title=\"");
    w.raw(kPictureHint);
    w.raw("\" style=\"display:block;max-width:100%;height:auto\">");
    if (!picture.caption.empty()) {
      w.raw("<div class=\"zq-nb-pic\" style=\"color:#64748b;font:12px/1.6 system-ui,sans-serif\">");
      put_text(w, picture.caption, true);
      w.raw("</div>");
    }
  }
  w.raw(kLiveOpen);
  const std::vector<std::string_view> pieces = framed_pieces(page);
  const char quote = html::srcdoc_quote(pieces);
  w.raw("<iframe srcdoc=");
  w.ch(quote);
  html::write_srcdoc(w, pieces, quote, ascii);
  w.ch(quote);
  w.raw(" style=\"width:100%;height:");
  w.raw(std::to_string(notebook_frame_height(page)));
  w.raw("px;border:none;display:block;border-radius:8px;overflow:hidden\" frameborder=\"0\"></iframe></div></div>");
  // Shown only where a sanitiser dropped the styles and the classes with
  // the markup (where classes survive, the picture beside shows).
  w.raw("<div class=\"zq-nb-none");
  w.raw(kHiddenClasses);
  w.raw("\" style=\"display:none\">Chart");
  if (!name.empty()) {
    w.raw(" &#8220;");
    put_text(w, name, true);
    w.raw("&#8221;");
  }
  w.raw(": this viewer shows neither the live chart nor its picture.</div>");
}

// The picture of a page that its script draws: a 3D scene or a canvas of
// points; empty for any other page.
std::string script_drawn_picture(std::string_view page) {
  if (plot::scene::is_scene_page(page)) return plot::scene::scene_page_picture(page);
  if (plot::is_canvas_point_page(page)) return plot::canvas_page_picture(page);
  return {};
}

// A digest of the picture, naming its output.
std::string digest_of(std::string_view text) {
  const uint64_t h = text::text_digest(text).a;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(h >> shift) & 15];
  return out;
}

// The picture's document in ASCII: characters beyond it as references,
// except inside comments and CDATA (a style's rules), where a reference
// would be read as text.
std::string ascii_svg(std::string_view svg) {
  std::string out;
  out.reserve(svg.size());
  for (size_t i = 0; i < svg.size();) {
    const auto b = static_cast<unsigned char>(svg[i]);
    if (b == '<' && (svg.substr(i, 9) == "<![CDATA[" || svg.substr(i, 4) == "<!--")) {
      const std::string_view close = svg.substr(i, 4) == "<!--" ? "-->" : "]]>";
      const size_t end = svg.find(close, i);
      const size_t stop = end == std::string_view::npos ? svg.size() : end + close.size();
      out.append(svg.substr(i, stop - i));
      i = stop;
      continue;
    }
    if (b < 0x80) {
      out += svg[i++];
      continue;
    }
    size_t len = 1;
    const uint32_t cp = html::utf8_code_point_at(svg, i, len);
    out += "&#" + std::to_string(cp) + ";";
    i += len;
  }
  return out;
}

}  // namespace

html::StaticPicture notebook_static_picture(std::string_view page) {
  return html::static_picture(page, script_drawn_picture);
}

uint32_t notebook_frame_height(std::string_view page) {
  if (std::optional<uint32_t> declared = html::declared_page_height(page)) return *declared;
  // A single chart: its first SVG height and room for the margins around it.
  if (std::optional<uint32_t> svg = first_svg_height(page)) return *svg + 24;
  return 584;
}

namespace {

std::string unescaped(std::string_view xml) {
  std::string out;
  html::append_xml_unescaped(out, xml);
  return out;
}

// The text of the head's <title>, the first <svg>'s aria-label, and the
// headings of composed pages (all XML-escaped in the page).
std::string page_name_at(std::string_view page, int depth) {
  // The label a11y() gave the chart's picture.
  if (const html::SvgSpan span = html::root_svg_span(page); span.found()) {
    if (std::optional<html::SvgTag> tag = html::SvgTagReader(page.substr(span.begin, span.end - span.begin)).next())
      if (const std::optional<std::string_view> label = tag->attr("aria-label"); label && !label->empty())
        return unescaped(*label);
  }
  // The page's own head: a composed page holds its cells' pages, titles and
  // all, in its body.
  if (std::string title = html::head_title(page); !title.empty()) return title;
  // A 3D page names its scene in its script.
  if (plot::scene::is_scene_page(page))
    return html::ScriptValues(html::script_after(page, "<canvas id=\"c3d")).text("ttl").value_or("");
  constexpr std::string_view kHeadings[][2] = {
      {"<h1 class=\"zq-gtitle\">", "</h1>"},
      {html::kSlideshowHeadingOpen, "</div>"}};
  for (const auto& h : kHeadings) {
    const size_t at = page.find(h[0]);
    if (at == std::string_view::npos) continue;
    const size_t begin = at + h[0].size(), end = page.find(h[1], begin);
    if (end != std::string_view::npos && end > begin) return unescaped(page.substr(begin, end - begin));
  }
  // A composed page without a heading: its cells' names.
  if (depth >= 4 || page.find("<iframe") == std::string_view::npos) return {};
  std::string names;
  for (const std::string& cell : html::composed_cell_pages(page)) {
    const std::string n = page_name_at(cell, depth + 1);
    if (n.empty()) continue;
    if (!names.empty()) names += ", ";
    names += n;
  }
  return names;
}

}  // namespace

std::string page_name(std::string_view page) { return html::xml_allowed_text(page_name_at(page, 0)); }

NotebookPicture notebook_picture(std::string_view page) {
  NotebookPicture picture;
  const html::StaticPicture drawn = notebook_static_picture(page);
  picture.name = page_name(page);
  if (!drawn.svg.empty()) {
    picture.svg = ascii_svg(drawn.svg);
    html::append_svg_data_url(picture.url, picture.svg);
  }
  if (drawn.slides > 1) picture.caption = "Slide 1 of " + std::to_string(drawn.slides);
  picture.id = "zq-nb-" + digest_of(picture.svg.empty() ? page : std::string_view(picture.svg));
  return picture;
}

NotebookPicture notebook_picture_drawn_at_load(std::string_view page) {
  NotebookPicture picture;
  picture.name = page_name(page);
  picture.id = "zq-nb-" + digest_of(page);
  return picture;
}

std::string picture_beside_text(const NotebookPicture& picture) {
  return "<!--" + picture.id + "-->" + picture.svg;
}

std::string notebook_output(std::string_view page, const NotebookPicture& picture, bool picture_beside) {
  const bool ascii = writes_ascii(page);
  Writer count(nullptr);
  write_output(count, page, picture, picture_beside, ascii);
  std::string out(count.size(), '\0');
  Writer w(out.data());
  write_output(w, page, picture, picture_beside, ascii);
  return out;
}

size_t notebook_output_ascii_size(std::string_view page, const NotebookPicture& picture, bool picture_beside) {
  if (!writes_ascii(page)) return 0;
  Writer count(nullptr);
  write_output(count, page, picture, picture_beside, true);
  return count.size();
}

void write_notebook_output_ascii(char* buffer, std::string_view page, const NotebookPicture& picture,
                                 bool picture_beside) {
  Writer w(buffer);
  write_output(w, page, picture, picture_beside, true);
}

}  // namespace zq::lib
