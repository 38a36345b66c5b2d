#include "lib/notebook_frame.hpp"

#include "html/escape.hpp"
#include "html/page.hpp"
#include "html/page_height.hpp"
#include "lib/chart_page.hpp"
#include "lib/grid_page.hpp"

namespace zq::lib {

namespace {

// Behind a page without a background of its own: what the notebook's theme
// has behind the frame never shows through. The page's own rules come later
// and win.
constexpr std::string_view kFrameBackground = "<style>html{background:#fff}</style>";

// Run inside the frame. The page is laid out at the column's width; when its
// content is wider (a chart has a fixed width) the frame is given the
// content's width and scaled down to the column, keeping its aspect, so that
// nothing is cut and the page's own coordinates (hover cards, zoom) stay as
// they are. The frame's height is then the content's height. A box that
// clips its content (a chart's card, squeezed by a centring flex body) counts
// at its content's width; elements taken out of the flow (the hover card) do
// not count. It runs again whenever the
// column, the page or its fonts change size.
constexpr std::string_view kFrameFit =
    R"JS(<script>(function(){if(window.__zqnf__)return;window.__zqnf__=1;var f=null;try{f=window.frameElement;}catch(e){}if(!f||!f.style)return;var d=document.documentElement;function fit(){var b=document.body;if(!b)return;var st=f.style;d.style.overflow='hidden';st.transform='';st.width='100%';st.marginRight='';st.marginBottom='';var vw=d.clientWidth,lo=Infinity,hi=-Infinity,k=b.children;for(var i=0;i<k.length;i++){var p=getComputedStyle(k[i]).position;if(p==='absolute'||p==='fixed')continue;var r=k[i].getBoundingClientRect();if(r.width>0||r.height>0){lo=Math.min(lo,r.left);hi=Math.max(hi,r.left+Math.max(r.width,k[i].scrollWidth));}}var w=hi>lo?Math.ceil(hi-Math.min(lo,0)+Math.max(lo,0)):0,s=1;if(vw>0&&w>vw+1){s=vw/w;st.width=w+'px';}var h=Math.ceil(Math.max(d.getBoundingClientRect().height,b.scrollHeight));if(h>0)st.height=h+'px';if(s<1){st.transformOrigin='0 0';st.transform='scale('+s+')';st.marginRight=(vw-w)+'px';st.marginBottom=(h*s-h)+'px';}}fit();document.addEventListener('DOMContentLoaded',fit);window.addEventListener('load',fit);window.addEventListener('resize',fit);if(document.fonts&&document.fonts.ready)document.fonts.ready.then(fit);if(window.ResizeObserver){var o=new ResizeObserver(function(){fit();});o.observe(d);if(document.body)o.observe(document.body);if(f.parentElement)o.observe(f.parentElement);}})();</script>)JS";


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

}  // namespace

uint32_t notebook_frame_height(std::string_view page) {
  if (std::optional<uint32_t> declared = html::declared_page_height(page)) return *declared;
  // A single chart: its first SVG height and room for the margins around it.
  if (std::optional<uint32_t> svg = first_svg_height(page)) return *svg + 24;
  return 584;
}

std::string notebook_iframe(std::string_view page) {
  const uint32_t height = notebook_frame_height(page);
  std::string body;
  body.reserve(page.size() + kFrameBackground.size() + kFrameFit.size());
  const size_t at = background_position(page);
  body.append(page.substr(0, at)).append(kFrameBackground).append(page.substr(at));
  html::replace_all(body,
                    "border-radius:12px;overflow:hidden;box-shadow:0 2px 8px rgba(0,0,0,.07),0 0 0 1px rgba(0,0,0,.04)",
                    "border-radius:0;overflow:hidden");
  // The last "</body>" is the page's own: those before it can belong to
  // pages embedded in a grid's cells.
  if (size_t end = body.rfind("</body>"); end != std::string::npos) body.insert(end, kFrameFit);
  else body.append(kFrameFit);
  std::string out = "<iframe srcdoc=\"";
  html::append_srcdoc_escaped(out, body);
  out += "\" style=\"width:100%;height:";
  out += std::to_string(height);
  out += "px;border:none;display:block;border-radius:8px;overflow:hidden\" frameborder=\"0\"></iframe>";
  return out;
}

}  // namespace zq::lib
