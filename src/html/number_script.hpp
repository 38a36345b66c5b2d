// The page script's copy of the kit's number forms, so that every number a
// page script writes (hover cards, re-laid ticks, selection statistics)
// reads as the SVG writes it:
//   zqF2(v)    the two-decimal form (push_fixed2): |v|*100+0.5 while the
//              hundredths count is exact, else the shortest round trip
//              (NaN "0.00", infinities the largest count, as the kit);
//   zqShort(v) the shortest round-trip text (append_shortest_number);
//   zqG(v)     three significant digits (push_axis_number): 2e-6, 1.23M;
//   zqNum(v)   one value's text (push_value_text): two decimals where they
//              read as the value, else zqG;
//   zqTickText(v, largest, step, f2) a re-laid tick: two decimals when the
//              first render wrote them and they still read, else the
//              general axis form of that largest tick and step;
//   zqF2Texts(elements) whether every text is in the two-decimal form;
//   zqAxis(lo, hi, k) nice ticks of k intervals covering [lo, hi], the
//              top one at 0 when nothing is above it: {mn, st}.
// zqFix(x, d) is toFixed with ties to even, as the kit's fixed digits round
// exact ties. A string literal, so that scripts can be joined at compile
// time; it never holds "</script" or "<!--".
#pragma once
#include <string_view>

#define ZQ_NUMBER_SCRIPT                                                                                       \
  "function zqFix(x,d){var s=x.toFixed(d),a=Math.abs(x);if(!(a<1e21))return s;var t=a.toFixed(d+1);"           \
  "if(t.charAt(t.length-1)!=='5')return s;var e=a.toFixed(100),i=e.indexOf('.')+d+2;"                           \
  "if(!/^0*$/.test(e.slice(i)))return s;var w=t.slice(0,-1);if(w.charAt(w.length-1)==='.')w=w.slice(0,-1);"    \
  "var q=w.replace('.',''),l=+q.charAt(q.length-1);return l%2===0?(x<0?'-':'')+w:s;}"                           \
  "function zqShort(v){if(isNaN(v))return 'NaN';if(!isFinite(v))return v<0?'-inf':'inf';"                      \
  "if(v===0)return 1/v<0?'-0':'0';"                                                                           \
  "var x=v.toExponential(),k=x.indexOf('e'),e=+x.slice(k+1);"                                                   \
  "return (e>=16||e<-5)?x.slice(0,k)+'e'+e:String(v);}"                                                        \
  "function zqF2(v){var h=Math.abs(v)*100+0.5;if(!(h<9007199254740992))return isNaN(v)?'0.00':"                 \
  "isFinite(v)?zqShort(v):(v<0?'-':'')+'184467440737095516.15';"                                                \
  "var c=Math.floor(h),w=Math.floor(c/100),f=c-w*100;return (v<0?'-':'')+w+'.'+(f<10?'0':'')+f;}"              \
  "function zqForm(L,st){var u=1,s='';if(L>=1e4&&L<1e15){u=L>=1e12?1e12:L>=1e9?1e9:L>=1e6?1e6:1e3;"            \
  "s=u===1e12?'T':u===1e9?'B':u===1e6?'M':'k';}else if(L>=1e15||(L>0&&L<1e-3)){var e=Math.floor(Math.log10(L));" \
  "u=Number('1e'+e);s='e'+e;}var r=st/u;"                                                                     \
  "return {u:u,s:s,d:r>0?Math.min(15,Math.max(0,Math.ceil(-Math.log10(r)-1e-9))):0};}"                         \
  "function zqG(v){if(!isFinite(v))return zqF2(v);if(v===0)return '0';var m=Math.abs(v),f=zqForm(m,1),t=m<1e-300," \
  "u=t?Number('1e'+(Math.floor(Math.log10(m))+300)):f.u,x=t?v*1e300:v,"                                         \
  "d=Math.min(6,Math.max(0,2-Math.floor(Math.log10(Math.abs(x)/u)))),s=zqFix(x/u,d);"                          \
  "if(s.indexOf('.')>=0)s=s.replace(/0+$/,'').replace(/\\.$/,'');if(s==='-0')s='0';return s+f.s;}"             \
  "function zqNum(v){var m=Math.abs(v);return (v===0||!isFinite(v)||(m>=0.01&&m<1e6))?zqF2(v):zqG(v);}"         \
  "function zqTick(v,f){if(v===0)return '0';if(f.s.charAt(0)!=='e')return zqFix(v/f.u,f.d)+f.s;"              \
  "var m=Math.abs(v),e=Math.floor(Math.log10(m)+1e-9),d=Math.max(f.d-(Math.round(Math.log10(f.u))-e),0);"     \
  "if(Math.round(m/Number('1e'+e)*Math.pow(10,d))>=10*Math.pow(10,d)){e++;d=Math.max(d-1,0);}"                \
  "return zqFix(v/Number('1e'+e),d)+'e'+e;}"                                                                   \
  "function zqTickText(v,L,st,f2){return f2&&st>=0.01&&L<1e6?zqF2(v):zqTick(v,zqForm(L,st));}"                 \
  "function zqF2Texts(l){return l.length>0&&Array.prototype.every.call(l,function(t){"                          \
  "return /^-?\\d+\\.\\d\\d$/.test(t.textContent.trim());});}"                                                   \
  "function zqNice(r){if(!(r>0)||!isFinite(r))return 1;var b=Number('1e'+Math.floor(Math.log10(r))),f=r/b;"   \
  "return (f<=1+1e-12?1:f<=2+1e-12?2:f<=5+1e-12?5:10)*b;}"                                                     \
  "function zqAxis(lo,hi,k){k=Math.max(k,1);var st=zqNice(hi/k-lo/k),a=lo,g;"                                 \
  "for(g=0;g<64;g++){a=hi<=0?Math.ceil(hi/st-1e-9)*st-st*k:Math.floor(lo/st+1e-9)*st;"                       \
  "if((hi<=0?a<=lo+1e-9*st:a+st*k>=hi-1e-9*st)||!isFinite(a+st*k))break;"                                      \
  "st=zqNice(st*1.01);}"                                                                                       \
  "return {mn:a,st:st};}"

namespace zq::html {

inline constexpr std::string_view kNumberScript = ZQ_NUMBER_SCRIPT;

}  // namespace zq::html
