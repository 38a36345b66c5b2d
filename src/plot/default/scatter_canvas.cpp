// The canvas scatter page: point positions quantised to plot pixels, packed
// as little-endian 16-bit pairs, Base64-encoded per colour group and drawn by
// a small inline script with a group legend and a nearest-point tooltip.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "bindings/commands/charts/page_inspection.hpp"
#include "html/page.hpp"
#include "plot/default/scatter.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

std::vector<std::string> palette_collect_hex_colors(std::span<const uint32_t> palette, size_t start, size_t end) {
  std::vector<std::string> out;
  if (end <= start) return out;
  out.reserve(end - start);
  for (size_t i = start; i < end; ++i) {
    std::string c;
    push_colour(c, palette_colour(palette, i));
    out.push_back(std::move(c));
  }
  return out;
}

void js_escape_single_quoted(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    switch (ch) {
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\'': out.append("\\'"); break;
      case '\\': out.append("\\\\"); break;
      case '<': out.append("\\u003c"); break;
      default:
        // U+2028 and U+2029 end a line inside a script literal.
        if (ch == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
            (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
          out.append(text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029");
          i += 2;
        } else {
          out.push_back(ch);
        }
    }
  }
}

namespace {

// Pixel offset in [0, limit - 1], then as a 16-bit integer; NaN gives 0.
int16_t quantise(double v, int32_t limit) {
  if (std::isnan(v)) return 0;
  const double hi = static_cast<double>(limit) - 1.0;
  if (v > hi) v = hi;
  if (v < 0.0) v = 0.0;
  v = std::clamp(v, -32768.0, 32767.0);
  return static_cast<int16_t>(v);
}

void quoted_list(std::string& out, const std::vector<std::string>& items) {
  out.push_back('[');
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out.push_back(',');
    out.push_back('\'');
    js_escape_single_quoted(out, items[i]);
    out.push_back('\'');
  }
  out.push_back(']');
}

void quoted(std::string& out, std::string_view text) {
  out.push_back('\'');
  js_escape_single_quoted(out, text);
  out.push_back('\'');
}

constexpr std::string_view kTipStyle =
    "position:absolute;pointer-events:none;opacity:0;transition:opacity .15s;background:#0b0e18;color:#f1f5f9;"
    "font:12px -apple-system,Arial,sans-serif;border-radius:8px;padding:6px 10px;white-space:nowrap;"
    "box-shadow:0 4px 16px rgba(0,0,0,.4);z-index:10";

constexpr std::string_view kDecoder =
    "function b64(s){var b=atob(s),n=b.length,a=new Int16Array(n/2);for(var i=0;i<n;i+=2)"
    "a[i/2]=b.charCodeAt(i)|(b.charCodeAt(i+1)<<8);return a;}";

constexpr std::string_view kDrawStart =
    "var P=GD.map(b64);"
    "function lab(v){return v>=1000?String(Math.round(v)):v.toFixed(2);}"
    "function draw(){ctx.globalAlpha=1;ctx.fillStyle='#fff';ctx.fillRect(0,0,W,H);var i,y,f;"
    "if(GL===1){ctx.strokeStyle='#e2e8f0';ctx.lineWidth=0.5;for(i=1;i<=5;i++){y=pT+Math.round((1-i/5)*pH);"
    "ctx.beginPath();ctx.moveTo(pL,y);ctx.lineTo(pL+pW,y);ctx.stroke();}}"
    "ctx.strokeStyle='#cbd5e1';ctx.lineWidth=1;ctx.beginPath();ctx.moveTo(pL,pT);ctx.lineTo(pL,pT+pH);"
    "ctx.moveTo(pL,pT+pH);ctx.lineTo(pL+pW,pT+pH);ctx.stroke();"
    "ctx.fillStyle='#9ca3af';ctx.font='9px Arial';ctx.textBaseline='alphabetic';"
    "for(i=0;i<=5;i++){f=i/5;ctx.textAlign='right';ctx.fillText(lab(minY+f*rY),pL-4,pT+Math.round((1-f)*pH)+3);"
    "ctx.textAlign='center';ctx.fillText(lab(minX+f*rX),pL+Math.round(f*pW),pT+pH+14);}"
    "ctx.font='11px Arial';ctx.fillStyle='#374151';ctx.textAlign='center';"
    "if(YL){ctx.save();ctx.translate(14,pT+pH/2);ctx.rotate(-Math.PI/2);ctx.fillText(YL,0,0);ctx.restore();}"
    "if(XL)ctx.fillText(XL,pL+pW/2,H-4);"
    "if(TT){ctx.font='700 14px -apple-system,Arial,sans-serif';ctx.fillStyle='#1a202c';ctx.fillText(TT,W/2,22);}"
    "for(var g=0;g<P.length;g++){if(hidden[g])continue;var a=P[g];ctx.fillStyle=GC[g]||GC[0];"
    "for(var k=0;k<a.length;k+=2)ctx.fillRect(pL+a[k],pT+a[k+1],2,2);}"
    "if(RC.length){ctx.strokeStyle='#ef4444';ctx.lineWidth=2;ctx.setLineDash([8,4]);ctx.beginPath();"
    "ctx.moveTo(RC[0],RC[1]);for(i=2;i<RC.length;i+=2)ctx.lineTo(RC[i],RC[i+1]);ctx.stroke();ctx.setLineDash([]);}"
    "ctx.fillStyle='#9ca3af';ctx.font='10px Arial';ctx.textAlign='left';ctx.fillText('n='+N,pL+4,pT+pH-8);";

constexpr std::string_view kHover =
    "var PX=[],PY=[],PG=[];for(var g=0;g<P.length;g++){var a=P[g];for(var k=0;k<a.length;k+=2)"
    "{PG.push(g);PX.push(pL+a[k]);PY.push(pT+a[k+1]);}}"
    "function esc(s){return String(s).replace(/&/g,'&amp;').replace(/</g,'&lt;').replace(/>/g,'&gt;')"
    ".replace(/\"/g,'&quot;').replace(/'/g,'&#39;');}"
    "var tm=null;function hide(){tip.style.opacity=0;}"
    "function near(x,y){var best=1e9,bi=-1;for(var j=0;j<PX.length;j++){if(hidden[PG[j]])continue;"
    "var dx=PX[j]-x,dy=PY[j]-y,d=dx*dx+dy*dy;if(d<best){best=d;bi=j;}}"
    "if(bi<0||best>400){hide();return;}var px=PX[bi],py=PY[bi];"
    "var vx=(px-pL)/pW*rX+minX,vy=(1-(py-pT)/pH)*rY+minY;"
    "var h='<b>x:</b> '+vx.toFixed(2)+'&nbsp;&nbsp;<b>y:</b> '+vy.toFixed(2);var nm=GN[PG[bi]];"
    "if(nm)h+='<br><span style=\"color:#94a3b8\">'+esc(nm)+'</span>';tip.innerHTML=h;"
    "var l=px+12,t=py-28;if(l+160>W)l=px-170;if(t<0)t=py+8;tip.style.left=l+'px';tip.style.top=t+'px';"
    "tip.style.opacity=1;}"
    "cv.addEventListener('mousemove',function(e){var r=cv.getBoundingClientRect(),x=e.clientX-r.left,"
    "y=e.clientY-r.top;clearTimeout(tm);if(x<pL||x>pL+pW||y<pT||y>pT+pH){hide();return;}"
    "tm=setTimeout(function(){near(x,y);},60);});"
    "cv.addEventListener('mouseleave',function(){clearTimeout(tm);hide();});";

}  // namespace

std::string scatter_render_canvas(const CanvasScatterInput& in) {
  const size_t n = std::min(in.x_values.size(), in.y_values.size());
  double x_min = std::numeric_limits<double>::infinity(), x_max = -x_min;
  double y_min = x_min, y_max = x_max;
  for (double v : in.x_values) {
    if (v < x_min) x_min = v;
    if (v > x_max) x_max = v;
  }
  for (double v : in.y_values) {
    if (v < y_min) y_min = v;
    if (v > y_max) y_max = v;
  }
  const double rx = std::max(x_max - x_min, 1e-12), ry = std::max(y_max - y_min, 1e-12);
  const bool grouped = !in.color_groups.empty();
  const int32_t W = in.width, H = in.height;
  const int32_t ph = sat_sum(int64_t{H} - 84);
  const int32_t pw = sat_sum(int64_t{W} - (grouped ? 246 : 76));

  std::vector<std::string> names, colours;
  std::vector<int32_t> group_of;
  if (grouped) {
    const size_t k = std::min(n, in.color_groups.size());
    group_of.resize(k);
    std::unordered_map<std::string_view, int32_t> index;
    for (size_t i = 0; i < k; ++i) {
      auto [it, added] = index.try_emplace(in.color_groups[i], static_cast<int32_t>(names.size()));
      if (added) names.emplace_back(in.color_groups[i]);
      group_of[i] = it->second;
    }
    colours = palette_collect_hex_colors(in.palette, 0, names.size());
  } else {
    std::string c;
    push_colour(c, in.color_hex != 0 ? in.color_hex : in.palette.empty() ? 0x6366F1u : in.palette[0]);
    colours.push_back(std::move(c));
  }
  const size_t groups = std::max<size_t>(colours.size(), 1);
  std::vector<std::string> packed(groups);
  for (auto& p : packed) p.reserve(4 * (n / groups + 8));
  const double sx = pw / rx, sy = ph / ry;
  for (size_t i = 0; i < n; ++i) {
    const size_t g = i < group_of.size() ? static_cast<size_t>(group_of[i]) : 0;
    const int16_t px = quantise((in.x_values[i] - x_min) * sx, pw);
    const int16_t py = quantise(ph - (in.y_values[i] - y_min) * sy, ph);
    const uint16_t ux = static_cast<uint16_t>(px), uy = static_cast<uint16_t>(py);
    const char rec[4] = {static_cast<char>(ux & 0xFF), static_cast<char>(ux >> 8), static_cast<char>(uy & 0xFF),
                         static_cast<char>(uy >> 8)};
    packed[g].append(rec, 4);
  }
  std::optional<CurvePoints> curve;
  if (in.show_regression)
    curve = scatter_fit_regression(in.x_values, in.y_values, in.regression_type, x_min, x_max, y_min, ry, pw, ph);

  const uint64_t id = html::next_page_id();
  std::string out;
  out.reserve(n * 16 / 3 + 12000);
  html::html_write_page_head(out, in.title, id);
  out.append("<div style=\"position:relative;display:inline-block\"><canvas id=\"zqcv");
  push_u64(out, id);
  out.append("\" width=\"");
  push_int(out, W);
  out.append("\" height=\"");
  push_int(out, H);
  out.append("\" style=\"display:block\"></canvas><div id=\"zqtip");
  push_u64(out, id);
  out.append("\" style=\"");
  out.append(kTipStyle);
  out.append("\"></div></div><script>(function(){var cv=document.getElementById('zqcv");
  push_u64(out, id);
  out.append("'),ctx=cv.getContext('2d'),tip=document.getElementById('zqtip");
  push_u64(out, id);
  out.append("');var pL=56,pT=36,pW=");
  push_int(out, pw);
  out.append(",pH=");
  push_int(out, ph);
  out.append(",W=");
  push_int(out, W);
  out.append(",H=");
  push_int(out, H);
  out.append(",minX=");
  push_fixed2(out, x_min);
  out.append(",minY=");
  push_fixed2(out, y_min);
  out.append(",rX=");
  push_fixed2(out, rx);
  out.append(",rY=");
  push_fixed2(out, ry);
  out.append(",N=");
  push_u64(out, n);
  out.append(";var hidden={};");
  out.append(kDecoder);
  out.append("var GD=[");
  for (size_t g = 0; g < packed.size(); ++g) {
    if (g) out.push_back(',');
    out.push_back('\'');
    charts::append_base64(out, packed[g]);
    out.push_back('\'');
  }
  out.append("],GC=");
  quoted_list(out, colours);
  out.append(",GN=");
  std::vector<std::string> cut;
  cut.reserve(names.size());
  for (const auto& nm : names) cut.emplace_back(cut_to_bytes(nm, 22));
  quoted_list(out, cut);
  out.append(";var GL=");
  out.push_back(in.gridlines ? '1' : '0');
  out.append(";var TT=");
  quoted(out, in.title);
  out.append(",XL=");
  quoted(out, in.x_label);
  out.append(",YL=");
  quoted(out, in.y_label);
  out.append(",RC=[");
  if (curve) {
    for (size_t k = 0; k < curve->size(); ++k) {
      if (k) out.push_back(',');
      push_int(out, (*curve)[k].first);
      out.push_back(',');
      push_int(out, (*curve)[k].second);
    }
  }
  out.append("];");
  out.append(kDrawStart);
  if (grouped) {
    const int64_t cx = int64_t{pw} + 74, tx = int64_t{pw} + 85;
    out.append("ctx.font='11px Arial';ctx.textAlign='left';for(var q=0;q<GD.length;q++){"
               "ctx.globalAlpha=hidden[q]?0.28:1;ctx.beginPath();ctx.arc(");
    push_int(out, sat_sum(cx));
    out.append(",50+22*q,6,0,2*Math.PI);ctx.fillStyle=GC[q];ctx.fill();ctx.globalAlpha=1;ctx.fillStyle='#374151';"
               "ctx.fillText(GN[q]||'',");
    push_int(out, sat_sum(tx));
    out.append(",55+22*q);}ctx.globalAlpha=1;");
  }
  out.append("}draw();");
  if (grouped) {
    out.append("cv.addEventListener('click',function(e){var r=cv.getBoundingClientRect(),mx=e.clientX-r.left,"
               "my=e.clientY-r.top;for(var q=0;q<GD.length;q++){if(mx>=");
    push_int(out, sat_sum(int64_t{pw} + 68));
    out.append("&&mx<=");
    push_int(out, sat_sum(int64_t{pw} + 218));
    out.append("&&my>=44+22*q&&my<=62+22*q){hidden[q]=!hidden[q];draw();return;}}});");
  }
  out.append(kHover);
  out.append("})();</script>");
  html::html_write_page_tail(out, id, "[]");
  return out;
}

}  // namespace zq::plot
