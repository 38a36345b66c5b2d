#include "lib/notebook_frame.hpp"

#include "html/escape.hpp"
#include "html/frame_script.hpp"
#include "html/page.hpp"
#include "html/page_height.hpp"
#include "html/page_names.hpp"
#include "html/script_values.hpp"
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

// The output's box. Its classes are the exporters' "hidden" ones (JupyterLab's
// and nbconvert's lab template's, the classic template's), so that where a
// sanitiser keeps only classes and prints the rest as text, none of that text
// shows; the inline style, which every viewer that keeps styles keeps, shows
// the box again.
constexpr std::string_view kOutputOpen =
    "<div class=\"zq-nb lm-Widget lm-mod-hidden hidden\" style=\"display:block!important\">";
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

// The page as the frame shows it: background first, the card flat, the
// frame's script last.
std::string framed_page(std::string_view page) {
  std::string body;
  body.reserve(page.size() + kFrameBackground.size() + html::kFrameFitScript.size() + 24);
  const size_t at = background_position(page);
  body.append(page.substr(0, at)).append(kFrameBackground).append(page.substr(at));
  html::replace_all(body,
                    "border-radius:12px;overflow:hidden;box-shadow:0 2px 8px rgba(0,0,0,.07),0 0 0 1px rgba(0,0,0,.04)",
                    "border-radius:0;overflow:hidden");
  std::string script = "<script>";
  script.append(html::kFrameFitScript).append("</script>");
  // The last "</body>" is the page's own: those before it can belong to
  // pages embedded in a grid's cells.
  if (size_t end = body.rfind("</body>"); end != std::string::npos) body.insert(end, script);
  else body.append(script);
  return body;
}

void append_picture(std::string& out, std::string_view title, const NotebookPicture& picture) {
  if (picture.url.empty()) {
    out += "<div class=\"zq-nb-pic\" style=\"padding:12px 16px;border:1px dashed #94a3b8;border-radius:8px;"
           "color:#334155;background:#f8fafc;font:14px/1.5 system-ui,sans-serif\">";
    if (!title.empty()) {
      out += "<b>";
      html::append_xml_escaped(out, title);
      out += "</b>: ";
    }
    out += "this chart is drawn by its page's script, which runs where the notebook is trusted.</div>";
    return;
  }
  out += "<img class=\"zq-nb-pic\" src=\"";
  out += picture.url;  // a data address: no quote, no ampersand
  out += "\" alt=\"";
  html::append_xml_escaped(out, title.empty() ? std::string_view("chart") : title);
  out += "\" title=\"";
  out += kPictureHint;
  out += "\" style=\"display:block;max-width:100%;height:auto\">";
  if (!picture.caption.empty()) {
    out += "<div class=\"zq-nb-pic\" style=\"color:#64748b;font:12px/1.6 system-ui,sans-serif\">";
    html::append_xml_escaped(out, picture.caption);
    out += "</div>";
  }
}

// The picture of a page that its script draws: a 3D scene or a canvas of
// points; empty for any other page.
std::string script_drawn_picture(std::string_view page) {
  if (plot::scene::is_scene_page(page)) return plot::scene::scene_page_picture(page);
  if (plot::is_canvas_point_page(page)) return plot::canvas_page_picture(page);
  return {};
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

std::string page_title(std::string_view page) {
  const size_t open = page.find("<title>");
  if (open == std::string_view::npos || open > page.find("<body")) {
    // A 3D page built before its head carried a title names its scene in
    // its script.
    if (plot::scene::is_scene_page(page))
      return html::ScriptValues(html::script_after(page, "<canvas id=\"c3d")).text("ttl").value_or("");
    return {};
  }
  return html::head_title(page);
}

std::string notebook_output(std::string_view page, const NotebookPicture& picture) {
  const std::string title = page_title(page);
  const std::string body = framed_page(page);
  std::string out;
  out.reserve(body.size() + body.size() / 32 + picture.url.size() + 1024);
  out += kOutputOpen;
  append_picture(out, title, picture);
  out += kLiveOpen;
  out += "<iframe srcdoc=";
  const size_t quote_at = out.size();
  out += '"';
  const char quote = html::append_srcdoc_minimal(out, body);
  out[quote_at] = quote;
  out += quote;
  out += " style=\"width:100%;height:";
  out += std::to_string(notebook_frame_height(page));
  out += "px;border:none;display:block;border-radius:8px;overflow:hidden\" frameborder=\"0\"></iframe></div></div>";
  // Shown only where a sanitiser dropped the styles with the markup.
  out += "<div style=\"display:none\">Chart";
  if (!title.empty()) {
    out += " \xE2\x80\x9C";
    html::append_xml_escaped(out, title);
    out += "\xE2\x80\x9D";
  }
  out += ": this viewer shows neither the live chart nor its picture.</div>";
  return out;
}

}  // namespace zq::lib
