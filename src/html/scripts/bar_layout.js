// The layout of bars, for pages whose renderer wrote its facts: on the SVG
// data-zq-bars = "orientation mode low high" (v or h; plain, group or
// stack; the values at the start and the end of the value axis), on every
// bar and category label data-slot (its category's place, counted along the
// category axis). Series are data-series; a stack piles its series in
// document order, positive pieces away from zero and negative ones the other
// way. From the page state this lays the bars out again: hidden series
// leave their groups and stacks closed up, hidden categories of plain bars
// give their slot to the others, the order sorts the slots, the flip lays
// vertical bars across. The value axis is re-laid on its own axis, on nice
// ticks, whenever what it spans may have changed; in the first state every
// element gets back the attributes it was drawn with.
// The facts are read once the page has loaded (or at a layout asked for
// before), so that what later scripts did at load (a margin, a bar gap) is
// part of the first picture.
var layBars=null;function barReady(){if(!layBars)layBars=barInit()||function(){zqRescale();};}
if(svg&&svg.hasAttribute('data-zq-bars')){barLayout=function(){barReady();layBars();};
if(D.readyState==='loading')D.addEventListener('DOMContentLoaded',barReady);else barReady();}
function barInit(){
var f=(ga(svg,'data-zq-bars')||'').split(' '),z=(ga(svg,'data-zq')||'').split(',').map(Number);
if(f.length<4||z.length<4||z.some(isNaN))return null;
var H0=f[0]==='h',mode=f[1],lo0=+f[2],hi0=+f[3],pL=z[0],pT=z[1],pW=z[2],pH=z[3],n=0;
function num(e,a){var v=parseFloat(ga(e,a));return isFinite(v)?v:0;}
function r2(v){return Math.round(v*100)/100;}
var bars=[],cats=[],slots=[];
each(qa('rect[data-slot]'),function(r){var s=+ga(r,'data-slot');if(!(s>=0))return;
bars.push({el:r,s:s,v:num(r,'data-v'),c:num(r,H0?'y':'x'),t:num(r,H0?'height':'width')});if(s+1>n)n=s+1;});
if(!n)return null;
var os=(H0?pH:pW)/n,o0=H0?pT:pL;
each(qa('text[data-slot]'),function(t){var s=+ga(t,'data-slot');
cats.push({el:t,s:s,d:num(t,H0?'y':'x')-(o0+s*os+os/2)});});
for(var k=0;k<n;k++)slots.push({i:k,b:[],l:''});
each(bars,function(b){slots[b.s].b.push(b);});
each(cats,function(c){if(slots[c.s])slots[c.s].l=c.el.textContent;});
each(slots,function(s){if(!s.l&&s.b.length)s.l=ga(s.b[0].el,'data-lbl')||'';});
var vt=[];each(qa(H0?'.zq-xt':'.zq-yt'),function(t){if(!t.hasAttribute('data-slot'))vt.push(t);});
// The value ticks from the axis start: their offset across the axis line.
vt.sort(function(a,b){return H0?num(a,'x')-num(b,'x'):num(b,'y')-num(a,'y');});
var td=vt.length?num(vt[0],'y')-(pT+pH):4,f2=zqD(vt),gl=[];
each(qa('.zq-gl'),function(g){var p=H0?num(g,'x1'):num(g,'y1'),best=-1,bd=1e9;
each(vt,function(t,i){var q=H0?num(t,'x'):num(t,'y')-td,d=Math.abs(q-p);if(d<bd){bd=d;best=i;}});gl.push({el:g,i:bd<=2?best:-1});});
var zl=qa('.zq-zl'),vl=[];
each(qa('text[data-series]'),function(t){if(isMark(t)&&!t.hasAttribute('data-slot'))vl.push(t);});
// What the first render drew: the marks and labels, and apart the value
// axis (its ticks, gridlines and zero line), which a sort leaves as drawn.
var A=['x','y','width','height','x1','x2','y1','y2','text-anchor','style'],snap=[],axis=[];
function keep(l){return function(e){var a={};each(A,function(n){a[n]=ga(e,n);});l.push([e,a,e.textContent]);};}
each(bars,function(b){keep(snap)(b.el);});each(cats,function(c){keep(snap)(c.el);});each(vl,keep(snap));
each(vt,keep(axis));each(gl,function(g){keep(axis)(g.el);});each(zl,keep(axis));
// A mark the state hides stays out of the picture through a restore.
function restore(l,style){each(l,function(q){var e=q[0],gone=e.style.display==='none'&&hidden(e);for(var n in q[1]){var v=q[1][n];if(n==='style'&&!style)continue;
if(v===null)e.removeAttribute(n);else if(ga(e,n)!==v)e.setAttribute(n,v);}if(gone)e.style.display='none';
if(e.tagName.toLowerCase()==='text'&&e.textContent!==q[2])e.textContent=q[2];});}
function set(e,o){for(var n in o)e.setAttribute(n,typeof o[n]==='number'?r2(o[n]):o[n]);}
function cmp(){var o=st.order;if(o==='asc')return function(a,b){return a.v-b.v;};if(o==='desc')return function(a,b){return b.v-a.v;};
if(o==='alpha')return function(a,b){return a.l.localeCompare(b.l);};if(o==='alpha_desc')return function(a,b){return b.l.localeCompare(a.l);};return null;}
return function(){var H=H0||st.flip,c=cmp(),anyHidden=!none(st.hs)||!none(st.hl);
restore(snap,!focused&&!selOn);restore(axis,1);if(!anyHidden&&!c&&H===H0)return;
// The slots that stay, with what their shown bars say.
var vis=[];each(slots,function(s){var sb=[];each(s.b,function(b){if(!hidden(b.el))sb.push(b);});
var v=0;each(sb,function(b){v+=b.v;});if(mode==='plain'&&!sb.length&&s.b.length)return;vis.push({s:s,b:sb,v:v,l:s.l,i:s.i});});
if(c)vis.sort(function(a,b){return c(a,b)||a.i-b.i;});
// The value axis: as drawn while it spans the same data on the same axis,
// else nice ticks over what is shown, zero included.
var lo=lo0,hi=hi0,fresh=anyHidden||H!==H0,shownAny=false;
if(fresh){var mn=0,mx=0;each(vis,function(q){var up=0,dn=0;each(q.b,function(b){shownAny=true;
if(mode==='stack'){if(b.v>0)up+=b.v;else dn+=b.v;}else{up=Math.max(up,b.v);dn=Math.min(dn,b.v);}});
if(up>mx)mx=up;if(dn<mn)mn=dn;});
var kk=Math.max(vt.length-1,1),ax=zqA(mn,mx,kk);if(shownAny){lo=ax.mn;hi=ax.mn+ax.st*kk;}else fresh=false;}
var ext=H?pW:pH,span=(hi-lo)||1;
function P(v){var q=(v-lo)/span*ext;return H?pL+q:pT+pH-q;}
var m=vis.length,cs=(H?pH:pW)/(m||1),co=H?pT:pL,ratio=cs/os,zero=P(0);
each(vis,function(q,p){var band=co+p*cs,up=zero,dn=zero,g=q.b.length,bw=0,g0=0;
if(mode==='group'&&g){bw=q.b[0].t*ratio;g0=band+(cs-g*bw)/2;}
each(q.b,function(b,r){var th=Math.min(b.t*ratio,cs),cat=mode==='group'?g0+r*bw:band+(b.c-(o0+b.s*os))*ratio;
cat=Math.max(band,Math.min(cat,band+cs-th));
var len=Math.abs(P(b.v)-zero),a,L;if(b.v!==0)len=Math.max(len,1);
if(mode==='stack'){if(H){if(b.v>=0){a=up;up+=len;}else{dn-=len;a=dn;}}else{if(b.v>=0){up-=len;a=up;}else{a=dn;dn+=len;}}}
else{a=H?(b.v>=0?zero:zero-len):(b.v>=0?zero-len:zero);}
L=len;set(b.el,H?{x:a,y:cat,width:L,height:th}:{x:cat,y:a,width:th,height:L});});});
// Category labels under (or beside) their slots; those of gone slots hide.
var at={};each(vis,function(q,p){at[q.i]=p;});
each(cats,function(c){var p=at[c.s];if(p===undefined){c.el.style.display='none';return;}unhide(c.el);
var mid=co+p*cs+cs/2;if(H&&!H0)set(c.el,{x:pL-8,y:mid+4,'text-anchor':'end'});else set(c.el,H?{y:mid+c.d}:{x:mid+c.d});});
each(vl,function(t){t.style.display='none';});
if(!fresh&&H===H0)return;
var kk=Math.max(vt.length-1,1),st2=(hi-lo)/kk,Lg=Math.max(Math.abs(lo),Math.abs(hi));
function tv(i){var v=lo+i*st2;return Math.abs(v)<st2*1e-9?0:v;}
each(vt,function(t,i){var v=tv(i);t.textContent=zqT(v,Lg,st2,f2);
if(H&&!H0)set(t,{x:P(v),y:pT+pH+16,'text-anchor':'middle'});else set(t,H?{x:P(v)}:{y:P(v)+td});});
each(gl,function(g){if(g.i<0){g.el.style.display='none';return;}var q=P(tv(g.i));
set(g.el,H?{x1:q,x2:q,y1:pT,y2:pT+pH}:{y1:q,y2:q});});
each(zl,function(l){set(l,H?{x1:zero,x2:zero,y1:pT,y2:pT+pH}:{y1:zero,y2:zero});});};}
