#include "plot/default/canvas_page.hpp"

#include <algorithm>
#include <cmath>

#include "html/number_script.hpp"
#include "html/page_inspection.hpp"
#include "core/text/number_text.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot::canvas {

Extent extent_of(std::span<const double> values) {
  Extent e;
  for (double v : values) {
    if (v < e.min) e.min = v;
    if (v > e.max) e.max = v;
  }
  return e;
}

int16_t quantise(double v, int32_t limit) {
  if (std::isnan(v)) return 0;
  const double hi = static_cast<double>(limit) - 1.0;
  if (v > hi) v = hi;
  if (v < 0.0) v = 0.0;
  v = std::clamp(v, -32768.0, 32767.0);
  return static_cast<int16_t>(v);
}

void append_pair(std::string& packed, int16_t px, int16_t py) {
  const uint16_t ux = static_cast<uint16_t>(px), uy = static_cast<uint16_t>(py);
  const char rec[4] = {static_cast<char>(ux & 0xFF), static_cast<char>(ux >> 8), static_cast<char>(uy & 0xFF),
                       static_cast<char>(uy >> 8)};
  packed.append(rec, 4);
}

void quoted(std::string& out, std::string_view text, Escape escape) {
  out.push_back('\'');
  escape(out, text);
  out.push_back('\'');
}

void quoted_list(std::string& out, const std::vector<std::string>& items, Escape escape) {
  out.push_back('[');
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out.push_back(',');
    quoted(out, items[i], escape);
  }
  out.push_back(']');
}

void write_groups(std::string& out, const std::vector<std::string>& packed) {
  out.append("var GD=[");
  for (size_t g = 0; g < packed.size(); ++g) {
    if (g) out.push_back(',');
    out.push_back('\'');
    charts::append_base64(out, packed[g]);
    out.push_back('\'');
  }
  out.push_back(']');
}

namespace {

constexpr std::string_view kTipStyle =
    "position:absolute;pointer-events:none;opacity:0;transition:opacity .15s;background:#0b0e18;color:#f1f5f9;"
    "font:12px -apple-system,Arial,sans-serif;border-radius:8px;padding:6px 10px;white-space:nowrap;"
    "box-shadow:0 4px 16px rgba(0,0,0,.4);z-index:10";

}  // namespace

void write_open(std::string& out, const Frame& f) {
  out.append("<div style=\"position:relative;display:inline-block\"><canvas id=\"zqcv");
  push_u64(out, f.id);
  out.append("\" width=\"");
  push_int(out, f.width);
  out.append("\" height=\"");
  push_int(out, f.height);
  out.append("\" style=\"display:block\"></canvas><div id=\"zqtip");
  push_u64(out, f.id);
  out.append("\" style=\"");
  out.append(kTipStyle);
  out.append("\"></div></div><script>(function(){var cv=document.getElementById('zqcv");
  push_u64(out, f.id);
  out.append("'),ctx=cv.getContext('2d'),tip=document.getElementById('zqtip");
  push_u64(out, f.id);
  out.append("');var pL=");
  push_int(out, f.left);
  out.append(",pT=");
  push_int(out, f.top);
  out.append(",pW=");
  push_int(out, f.plot_w);
  out.append(",pH=");
  push_int(out, f.plot_h);
  out.append(",W=");
  push_int(out, f.width);
  out.append(",H=");
  push_int(out, f.height);
  // A general axis' exact ends; the family's two decimals otherwise.
  auto number = [&](double v) {
    if (f.exact) text::append_json_number(out, v);
    else push_fixed2(out, v);
  };
  out.append(",minX=");
  number(f.min_x);
  out.append(",minY=");
  number(f.min_y);
  out.append(",rX=");
  number(f.range_x);
  out.append(",rY=");
  number(f.range_y);
}

const std::string_view kDecoder =
    "function b64(s){var b=atob(s),n=b.length,a=new Int16Array(n/2);for(var i=0;i<n;i+=2)"
    "a[i/2]=b.charCodeAt(i)|(b.charCodeAt(i+1)<<8);return a;}";

// The frame in pieces: the family's own ticks (fifths of the extent, lab())
// or the ticks of general axes handed over as YT and XT.
#define ZQ_FRAME_START "var P=GD.map(b64);"
#define ZQ_FRAME_LAB "function lab(v){return v>=1000?String(Math.round(v)):v.toFixed(2);}"
#define ZQ_FRAME_DRAW "function draw(){ctx.globalAlpha=1;ctx.fillStyle='#fff';ctx.fillRect(0,0,W,H);var i,y,f;"
#define ZQ_FRAME_AXES                                                                                        \
  "ctx.strokeStyle='#cbd5e1';ctx.lineWidth=1;ctx.beginPath();ctx.moveTo(pL,pT);ctx.lineTo(pL,pT+pH);"        \
  "ctx.moveTo(pL,pT+pH);ctx.lineTo(pL+pW,pT+pH);ctx.stroke();"                                               \
  "ctx.fillStyle='#9ca3af';ctx.font='9px Arial';ctx.textBaseline='alphabetic';"
#define ZQ_FRAME_TITLES                                                                                      \
  "ctx.font='11px Arial';ctx.fillStyle='#374151';ctx.textAlign='center';"                                    \
  "if(YL){ctx.save();ctx.translate(14,pT+pH/2);ctx.rotate(-Math.PI/2);ctx.fillText(YL,0,0);ctx.restore();}"  \
  "if(XL)ctx.fillText(XL,pL+pW/2,H-4);"                                                                      \
  "if(TT){ctx.font='700 14px -apple-system,Arial,sans-serif';ctx.fillStyle='#1a202c';ctx.fillText(TT,W/2,22);}"

const std::string_view kDrawFrame =
    ZQ_FRAME_START ZQ_FRAME_LAB ZQ_FRAME_DRAW
    "if(GL===1){ctx.strokeStyle='#e2e8f0';ctx.lineWidth=0.5;for(i=1;i<=5;i++){y=pT+Math.round((1-i/5)*pH);"
    "ctx.beginPath();ctx.moveTo(pL,y);ctx.lineTo(pL+pW,y);ctx.stroke();}}" ZQ_FRAME_AXES
    "for(i=0;i<=5;i++){f=i/5;ctx.textAlign='right';ctx.fillText(lab(minY+f*rY),pL-4,pT+Math.round((1-f)*pH)+3);"
    "ctx.textAlign='center';ctx.fillText(lab(minX+f*rX),pL+Math.round(f*pW),pT+pH+14);}" ZQ_FRAME_TITLES;

const std::string_view kDrawFrameTicks =
    ZQ_FRAME_START ZQ_FRAME_DRAW
    "if(GL===1){ctx.strokeStyle='#e2e8f0';ctx.lineWidth=0.5;for(i=1;i<YT.length;i++){"
    "y=pT+Math.round((1-YT[i][0])*pH);ctx.beginPath();ctx.moveTo(pL,y);ctx.lineTo(pL+pW,y);ctx.stroke();}}"
    ZQ_FRAME_AXES
    "ctx.textAlign='right';for(i=0;i<YT.length;i++)ctx.fillText(YT[i][1],pL-4,pT+Math.round((1-YT[i][0])*pH)+3);"
    "for(i=0;i<XT.length;i++){ctx.textAlign=XT[i][2];ctx.fillText(XT[i][1],pL+Math.round(XT[i][0]*pW),pT+pH+14);}"
    ZQ_FRAME_TITLES;

#undef ZQ_FRAME_START
#undef ZQ_FRAME_LAB
#undef ZQ_FRAME_DRAW
#undef ZQ_FRAME_AXES
#undef ZQ_FRAME_TITLES

const std::string_view kDrawPoints =
    "for(var g=0;g<P.length;g++){if(hidden[g])continue;var a=P[g];ctx.fillStyle=GC[g]||GC[0];"
    "for(var k=0;k<a.length;k+=2)ctx.fillRect(pL+a[k],pT+a[k+1],2,2);}";

#define ZQ_HOVER_NEAR                                                                                      \
  "var PX=[],PY=[],PG=[];for(var g=0;g<P.length;g++){var a=P[g];for(var k=0;k<a.length;k+=2)"                 \
  "{PG.push(g);PX.push(pL+a[k]);PY.push(pT+a[k+1]);}}"                                                       \
  "function esc(s){return String(s).replace(/&/g,'&amp;').replace(/</g,'&lt;').replace(/>/g,'&gt;')"         \
  ".replace(/\"/g,'&quot;').replace(/'/g,'&#39;');}"                                                          \
  "var tm=null;function hide(){tip.style.opacity=0;}"                                                        \
  "function near(x,y){var best=1e9,bi=-1;for(var j=0;j<PX.length;j++){if(hidden[PG[j]])continue;"             \
  "var dx=PX[j]-x,dy=PY[j]-y,d=dx*dx+dy*dy;if(d<best){best=d;bi=j;}}"                                         \
  "if(bi<0||best>400){hide();return;}var px=PX[bi],py=PY[bi];"                                               \
  "var vx=(px-pL)/pW*rX+minX,vy=(1-(py-pT)/pH)*rY+minY;"
#define ZQ_HOVER_TAIL                                                                                      \
  "var nm=GN[PG[bi]];"                                                                                       \
  "if(nm)h+='<br><span style=\"color:#94a3b8\">'+esc(nm)+'</span>';tip.innerHTML=h;"                          \
  "var l=px+12,t=py-28;if(l+160>W)l=px-170;if(t<0)t=py+8;tip.style.left=l+'px';tip.style.top=t+'px';"        \
  "tip.style.opacity=1;}"                                                                                    \
  "cv.addEventListener('mousemove',function(e){var r=cv.getBoundingClientRect(),x=e.clientX-r.left,"          \
  "y=e.clientY-r.top;clearTimeout(tm);if(x<pL||x>pL+pW||y<pT||y>pT+pH){hide();return;}"                      \
  "tm=setTimeout(function(){near(x,y);},60);});"                                                             \
  "cv.addEventListener('mouseleave',function(){clearTimeout(tm);hide();});"

// The card's numbers in the kit's value form (html/number_script), whatever
// the axes: two decimals where they read, else three significant digits.
const std::string_view kHover = ZQ_NUMBER_SCRIPT_VALUES ZQ_HOVER_NEAR
    "var h='<b>x:</b> '+zqN(vx)+'&nbsp;&nbsp;<b>y:</b> '+zqN(vy);" ZQ_HOVER_TAIL;

#undef ZQ_HOVER_NEAR
#undef ZQ_HOVER_TAIL

void write_axis_ticks(std::string& out, const ValueAxis& x, const ValueAxis& y, int32_t left, int32_t plot_w,
                      int32_t width) {
  auto list = [&](const ValueAxis& a, bool with_align, int32_t plot_w) {
    out.push_back('[');
    for (size_t i = 0; i < a.ticks.size(); ++i) {
      if (i) out.push_back(',');
      out.push_back('[');
      text::append_json_number(out, a.ticks[i].fraction);
      out.append(",'");
      const std::string t = a.label(a.ticks[i].value);
      out.append(t);
      out.push_back('\'');
      if (with_align) {
        const double px = left + std::floor(a.ticks[i].fraction * plot_w + 0.5);
        const std::string_view anchor = centred_anchor(px, t, 9, width);
        out.append(anchor == "start" ? ",'left'" : anchor == "end" ? ",'right'" : ",'center'");
      }
      out.push_back(']');
    }
    out.push_back(']');
  };
  out.append("var YT=");
  list(y, false, 0);
  out.append(",XT=");
  list(x, true, plot_w);
  out.append(";");
}

void write_legend_rows(std::string& out, size_t groups, int32_t plot_w) {
  const int32_t dot_x = sat_sum(int64_t{plot_w} + 74), text_x = sat_sum(int64_t{plot_w} + 85);
  out.append("ctx.font='11px Arial';ctx.textAlign='left';");
  for (size_t g = 0; g < groups; ++g) {
    const int64_t row = 22 * static_cast<int64_t>(g);
    out.append("ctx.globalAlpha=hidden[");
    push_u64(out, g);
    out.append("]?0.28:1;ctx.beginPath();ctx.arc(");
    push_int(out, dot_x);
    out.push_back(',');
    push_int(out, sat_sum(row + 50));
    out.append(",6,0,2*Math.PI);ctx.fillStyle=GC[");
    push_u64(out, g);
    out.append("];ctx.fill();ctx.globalAlpha=1;ctx.fillStyle='#374151';ctx.fillText(GN[");
    push_u64(out, g);
    out.append("],");
    push_int(out, text_x);
    out.push_back(',');
    push_int(out, sat_sum(row + 55));
    out.append(");");
  }
  out.append("ctx.globalAlpha=1;");
}

void write_legend_click(std::string& out, int32_t plot_w) {
  out.append("cv.addEventListener('click',function(e){var r=cv.getBoundingClientRect(),mx=e.clientX-r.left,"
             "my=e.clientY-r.top;for(var q=0;q<GD.length;q++){if(mx>=");
  push_int(out, sat_sum(int64_t{plot_w} + 68));
  out.append("&&mx<=");
  push_int(out, sat_sum(int64_t{plot_w} + 218));
  out.append("&&my>=44+22*q&&my<=62+22*q){hidden[q]=!hidden[q];draw();return;}}});");
}

}  // namespace zq::plot::canvas
