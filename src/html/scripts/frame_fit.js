// Fits frames to the pages they show. It runs in a page that a notebook
// output shows in its frame, and in a composed page (grid, facet) for the
// frames of its cells (a slideshow's slides are reached the same way when the
// slideshow is a notebook output).
// - The notebook output: once the page runs, it takes the place of the
//   output's static picture (every .zq-nb-pic beside the frame). The frame
//   takes the column's width and the page's height; a page wider than the
//   column (a chart has a fixed width) is drawn at its own width and scaled
//   down to the column, keeping its aspect, so that nothing is cut and the
//   page's own coordinates (hover cards, zoom) stay as they are.
// - A cell marked data-zq-fit takes the height of its page at the cell's
//   width (its chart scales to the cell).
// - Wherever a drawing shows smaller on screen than it was laid out, its text
//   keeps at least 8 CSS px: a frame scaled into a narrow column, a chart
//   scaled into a cell.
// Everything is measured again whenever the column, a page, its fonts or its
// marks change (a page script that lays its ticks out again writes new
// texts). Embedded without indentation and comment lines, its lines joined:
// every statement ends with ";" and no code line holds a comment.
(function(){
if(window.__zqnf__)return;
window.__zqnf__=1;
var MIN_PX=8,MAX_TEXTS=400,root=document.documentElement,own=null,pending=false;
try{own=window.frameElement;}catch(e){}
var live=own&&own.style&&own.parentElement&&own.parentElement.className==='zq-nb-live'?own.parentElement:null;
// The factor from a window's pixels to the screen's: the scales of the
// frames that hold it, up to the top document.
function outerScale(w){
var s=1;
for(var depth=0;depth<8;depth++){
var f=null;
try{f=w.frameElement;}catch(e){}
if(!f)break;
var r=f.getBoundingClientRect();
if(f.offsetWidth>0&&r.width>0)s*=r.width/f.offsetWidth;
w=w.parent;
}
return s;
}
// The share of the smaller of two boxes that they have in common.
function shared(a,b){
var w=Math.min(a.right,b.right)-Math.max(a.left,b.left),h=Math.min(a.bottom,b.bottom)-Math.max(a.top,b.top);
if(w<=0||h<=0)return 0;
return w*h/Math.max(1e-6,Math.min(a.width*a.height,b.width*b.height));
}
function within(r,box){return r.left>=box.left-0.5&&r.right<=box.right+0.5&&r.top>=box.top-0.5&&r.bottom<=box.bottom+0.5;}
function sizeTo(t,px){if(px)t.style.setProperty('font-size',px.toFixed(2)+'px','important');else t.style.removeProperty('font-size');}
// Raises each text of a drawing that would show below the floor, as far as
// it stays inside the drawing and clear of the texts beside it (a label
// that has no room keeps the size it was drawn at); a text that no longer
// needs it gets its own size back.
function floorSvg(svg,s,w){
var texts=svg.getElementsByTagName('text'),n=texts.length,low=[];
// A drawing of very many texts (a large grid of labelled cells) is left as drawn.
if(n>MAX_TEXTS)return;
for(var k=0;k<n;k++){
var t=texts[k];
if(t.zqFont===undefined){
if(s>=1)continue;
t.zqFont=parseFloat(w.getComputedStyle(t).fontSize)||0;
}
var want=t.zqFont>0&&t.zqFont*s<MIN_PX?MIN_PX/s:0;
if(t.zqRaised){sizeTo(t,0);t.zqRaised=0;}
if(want)low.push([t,want]);
}
if(!low.length)return;
// The boxes as drawn, before any text grows.
var box=svg.getBoundingClientRect(),all=[],drawn=[];
for(var k=0;k<n;k++){all.push(texts[k]);drawn.push(texts[k].getBoundingClientRect());}
var now=drawn.slice();
for(var i=0;i<low.length;i++){
var t=low[i][0],at=all.indexOf(t),own=t.zqFont;
var tries=[low[i][1],(low[i][1]+own)/2];
for(var q=0;q<tries.length;q++){
sizeTo(t,tries[q]);
var r=t.getBoundingClientRect(),fits=within(r,box)||!within(drawn[at],box);
for(var j=0;fits&&j<n;j++)if(j!==at&&shared(r,now[j])>0.2&&shared(drawn[at],drawn[j])<=0.2)fits=false;
if(fits){now[at]=r;t.zqRaised=1;break;}
sizeTo(t,0);
}
}
}
// The drawings of a document at their scale on screen.
function floorText(doc){
var w=doc.defaultView;
if(!w)return;
var outer=outerScale(w),svgs=doc.getElementsByTagName('svg');
for(var i=0;i<svgs.length;i++){
var svg=svgs[i],m=svg.ownerSVGElement?null:svg.getScreenCTM();
if(!m)continue;
var s=Math.sqrt(m.a*m.a+m.b*m.b)*outer;
if(s>0)floorSvg(svg,s,w);
}
}
// The notebook output's frame: the live page in the picture's place, the
// column's width, the page's height, scaled down when wider.
function fitOwn(){
var b=document.body,st=own.style;
if(!b)return;
if(live.style.height){
live.style.height='';
live.style.overflow='';
var pics=live.parentElement?live.parentElement.querySelectorAll('.zq-nb-pic'):[];
for(var p=0;p<pics.length;p++)pics[p].style.display='none';
}
root.style.overflow='hidden';
st.transform='';st.width='100%';st.marginRight='';st.marginBottom='';
var vw=root.clientWidth,lo=Infinity,hi=-Infinity,kids=b.children;
for(var i=0;i<kids.length;i++){
// Elements out of the flow (the hover card) take no room; a box that clips
// its content (a chart's card squeezed by a centring flex body) counts at its
// content's width.
var pos=getComputedStyle(kids[i]).position;
if(pos==='absolute'||pos==='fixed')continue;
var r=kids[i].getBoundingClientRect();
if(r.width>0||r.height>0){lo=Math.min(lo,r.left);hi=Math.max(hi,r.left+Math.max(r.width,kids[i].scrollWidth));}
}
var w=hi>lo?Math.ceil(hi-Math.min(lo,0)+Math.max(lo,0)):0,s=1;
if(vw>0&&w>vw+1){s=vw/w;st.width=w+'px';}
var h=Math.ceil(Math.max(root.getBoundingClientRect().height,b.scrollHeight));
if(h>0)st.height=h+'px';
if(s<1){st.transformOrigin='0 0';st.transform='scale('+s+')';st.marginRight=(vw-w)+'px';st.marginBottom=(h*s-h)+'px';}
}
function cellDoc(f){try{return f.contentDocument;}catch(e){return null;}}
// A cell that fits: as tall as its page at the cell's width.
function fitCell(f,d){
if(!f.hasAttribute('data-zq-fit')||!d.body||!d.body.firstElementChild)return;
var h=Math.ceil(d.body.getBoundingClientRect().height);
if(h>0&&f.style.height!==h+'px')f.style.height=h+'px';
}
function refresh(){
pending=false;
if(live)fitOwn();
floorText(document);
var fs=document.getElementsByTagName('iframe');
for(var i=0;i<fs.length;i++){
var d=cellDoc(fs[i]);
if(!d||d.readyState!=='complete')continue;
fitCell(fs[i],d);
floorText(d);
}
}
function later(){
if(pending)return;
pending=true;
if(window.requestAnimationFrame)requestAnimationFrame(refresh);else setTimeout(refresh,16);
}
// Follows a document's size and its marks.
function watch(d){
var w=d.defaultView;
if(!w||!d.body||d.zqWatched)return;
d.zqWatched=1;
if(w.ResizeObserver){var ro=new w.ResizeObserver(later);ro.observe(d.documentElement);ro.observe(d.body);}
if(w.MutationObserver)new w.MutationObserver(later).observe(d.body,{childList:true,subtree:true});
}
function watchCells(){
var fs=document.getElementsByTagName('iframe');
for(var i=0;i<fs.length;i++){
var f=fs[i];
if(f.zqWatched)continue;
f.zqWatched=1;
f.addEventListener('load',function(e){var d=cellDoc(e.target);if(d)watch(d);later();});
var d=cellDoc(f);
if(d&&d.readyState==='complete')watch(d);
}
}
if(live){refresh();if(window.ResizeObserver)new ResizeObserver(later).observe(live);}
watchCells();
watch(document);
document.addEventListener('DOMContentLoaded',function(){watchCells();watch(document);later();});
window.addEventListener('load',function(){watchCells();later();});
window.addEventListener('resize',later);
if(document.fonts&&document.fonts.ready)document.fonts.ready.then(later);
later();
})();
