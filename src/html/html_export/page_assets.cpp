#include "html/html_export/page_assets.hpp"

namespace zq::html {

const std::string_view kExportPageStyle =
    "*{margin:0;padding:0;box-sizing:border-box}"
    "body{background:#f5f5f5;font:12px -apple-system,BlinkMacSystemFont,Segoe UI,Roboto}"
    ".chart-container{width:100%;height:100vh;display:flex;align-items:center;justify-content:center;"
    "background:#fff;position:relative;overflow:hidden}"
    ".zoom-controls{position:absolute;top:10px;right:20px;display:flex;gap:8px;z-index:999;"
    "background:hsla(0,0%,100%,.95);padding:8px;border-radius:8px;opacity:0;pointer-events:none}"
    ".chart-container:hover .zoom-controls{opacity:1;pointer-events:auto}"
    "svg{width:90%;height:90%;max-width:1200px;max-height:600px;display:block}"
    "rect[data-index],circle[data-index],polyline[data-index]{pointer-events:all}"
    ".tooltip{position:fixed;background:rgba(0,0,0,.95);color:#fff;padding:8px 12px;border-radius:4px;"
    "font-size:10px;pointer-events:none;z-index:9999;opacity:0;max-width:280px}"
    ".tooltip.visible{opacity:1}"
    ".tooltip-image{max-width:240px;max-height:180px;margin-top:4px;border-radius:2px;display:block}"
    ".selection-rect{position:absolute;border:2px solid #17b;background:rgba(17,119,180,.06);"
    "pointer-events:none;z-index:900;user-select:none}"
    ".modal{display:none;position:fixed;top:0;left:0;width:100%;height:100%;z-index:2000;"
    "background:rgba(0,0,0,.4)}"
    ".modal.show{display:flex;align-items:center;justify-content:center}"
    ".modal-content{background:#fefefe;border-radius:5px;width:95%;height:95%;max-width:1500px;"
    "max-height:850px;display:flex;flex-direction:column;box-shadow:0 4px 16px rgba(0,0,0,.3)}"
    ".modal-header{display:flex;justify-content:space-between;align-items:center;padding:10px 14px;"
    "border-bottom:1px solid #e0e0e0;background:#f5f5f5}"
    ".modal-header h2{font-size:15px;color:#333}"
    ".modal-close{background:none;border:none;font-size:24px;cursor:pointer;color:#999;width:32px;"
    "height:32px;display:flex;align-items:center;justify-content:center}"
    ".modal-close:hover{color:#333}"
    ".modal-body{flex:1;overflow:auto;display:flex;align-items:center;justify-content:center;"
    "padding:12px;background:#fff}"
    ".modal-body svg{width:100%;height:100%}"
    ".zoom-btn{width:32px;height:32px;border:none;background:#17b;color:#fff;border-radius:3px;"
    "cursor:pointer;font-size:14px;font-weight:600;display:flex;align-items:center;justify-content:center}"
    ".zoom-btn:hover{background:#138;transform:scale(1.1)}"
    ".zoom-btn:active{transform:scale(.9)}";

// Tooltips are built from DOM nodes and textContent only; a hover picture
// is loaded only from an http, https or data address.
const std::string_view kExportPageScript = R"JS((function(){
var tip=null,state=window.__ZAVAROZA_STATE__||{},labels=state.labels||[],values=state.values||[],
hoverData=state.hover_data||{},svg=null,resetBtn=null,selStart=null,selEnd=null,selRect=null,selecting=0,
currentZoom=1.0;
function chartEls(){return svg?Array.prototype.slice.call(svg.querySelectorAll('[data-index]')):[];}
function indexOf(el){return parseInt(el.getAttribute('data-index'),10);}
function visibleCount(){return typeof state.visible_count==='number'?state.visible_count:chartEls().length;}
function setShown(el,on){el.style.display=on?'block':'none';el.style.opacity=on?'1':'0.2';}
function safeSource(u){return /^(https?:|data:)/i.test(String(u).replace(/^\s+/,''));}
function onEnter(e){showTip(e.currentTarget);}
function onLeave(){if(tip)tip.classList.remove('visible');}
function attach(){chartEls().forEach(function(el){el.removeEventListener('mouseenter',onEnter);
el.removeEventListener('mouseleave',onLeave);if(el.style.display!=='none'){
el.addEventListener('mouseenter',onEnter);el.addEventListener('mouseleave',onLeave);}});}
function line(text,css){var d=document.createElement('div');d.textContent=text;
for(var k in css)d.style[k]=css[k];return d;}
function showTip(el){
if(!tip)return;var idx=indexOf(el);while(tip.firstChild)tip.removeChild(tip.firstChild);
var box=document.createElement('div');var lb=labels[idx];
if(lb)box.appendChild(line(String(lb),{fontWeight:'bold',marginBottom:'4px'}));
var v=values[idx];if(v!==undefined)box.appendChild(line('Value: '+(typeof v==='number'?v.toFixed(2):String(v)),{}));
var hd=hoverData[String(idx)];
if(hd&&Array.isArray(hd.fields)){hd.fields.forEach(function(f){
if(!Array.isArray(f)||f.length!==2||!f[1])return;var key=f[0],val=f[1];if(typeof val!=='string')return;
if(key==='image'){if(!safeSource(val))return;var img=document.createElement('img');img.className='tooltip-image';
img.onerror=function(){if(img.parentNode)img.parentNode.removeChild(img);};img.src=val;box.appendChild(img);return;}
var t=val.length>80?val.slice(0,77)+'...':val;box.appendChild(line(String(key)+': '+t,{fontSize:'10px',marginBottom:'2px'}));});}
tip.appendChild(box);tip.classList.add('visible');
var r=el.getBoundingClientRect(),tr=tip.getBoundingClientRect();
tip.style.left=Math.max(10,r.left+r.width/2-tr.width/2)+'px';tip.style.top=Math.max(10,r.top-tr.height-10)+'px';}
function applyVisibleCount(){var vc=visibleCount();chartEls().forEach(function(el){setShown(el,indexOf(el)<vc);});}
function viewBox(){var p=(svg.dataset.originalViewbox||'0 0 1200 700').split(/[\s,]+/).map(Number);return p;}
function setZoom(){var b=viewBox(),z=currentZoom,w=b[2]/z,h=b[3]/z;
svg.setAttribute('viewBox',(b[0]+(b[2]-w)/2)+' '+(b[1]+(b[3]-h)/2)+' '+w+' '+h);}
function zi(){if(!svg)return;currentZoom*=1.2;setZoom();}
function zo(){if(!svg)return;currentZoom=Math.max(0.1,currentZoom/1.2);setZoom();}
function zr(){if(!svg)return;currentZoom=1.0;svg.setAttribute('viewBox',svg.dataset.originalViewbox);}
function rbs(){if(!svg)return;applyVisibleCount();svg.setAttribute('viewBox',svg.dataset.originalViewbox);
selecting=0;selStart=selEnd=null;selRect.style.display='none';resetBtn.style.display='none';attach();}
function of(){alert('Fullscreen not implemented');}
function drawRect(){var p=svg.parentNode.getBoundingClientRect();
selRect.style.left=(Math.min(selStart.x,selEnd.x)-p.left)+'px';selRect.style.top=(Math.min(selStart.y,selEnd.y)-p.top)+'px';
selRect.style.width=Math.abs(selEnd.x-selStart.x)+'px';selRect.style.height=Math.abs(selEnd.y-selStart.y)+'px';}
function endSelection(){selecting=0;selRect.style.display='none';
var w=Math.abs(selEnd.x-selStart.x),h=Math.abs(selEnd.y-selStart.y);if(!(w>5&&h>5))return;
var l=Math.min(selStart.x,selEnd.x),t=Math.min(selStart.y,selEnd.y),rr=l+w,bb=t+h,chosen=[];
chartEls().forEach(function(el){if(el.style.display==='none')return;var b=el.getBoundingClientRect();
if(b.left<=rr&&b.right>=l&&b.top<=bb&&b.bottom>=t)chosen.push(el);});
if(!chosen.length)return;chartEls().forEach(function(el){setShown(el,chosen.indexOf(el)>=0);});}
function init(){
tip=document.createElement('div');tip.className='tooltip';document.body.appendChild(tip);
svg=document.querySelector('svg');if(!svg)return;
svg.dataset.originalViewbox=svg.getAttribute('viewBox')||'0 0 1200 700';
var vc=visibleCount(),all=chartEls();if(vc<all.length)all.forEach(function(el){if(indexOf(el)>=vc){
el.style.display='none';el.style.opacity='0.2';}});
attach();
var host=svg.parentNode;selRect=document.createElement('div');selRect.className='selection-rect';
selRect.style.display='none';host.appendChild(selRect);
resetBtn=document.createElement('button');resetBtn.textContent='Reset Selection';
resetBtn.style.cssText='position:absolute;top:10px;left:10px;z-index:1000;padding:8px 16px;background:#17b;'+
'color:#fff;border:none;border-radius:4px;cursor:pointer;font:14px sans-serif;display:none';
resetBtn.addEventListener('click',rbs);host.appendChild(resetBtn);
svg.addEventListener('mousedown',function(e){if(e.button!==0)return;e.preventDefault();selecting=1;
selStart={x:e.clientX,y:e.clientY};selEnd={x:e.clientX,y:e.clientY};drawRect();selRect.style.display='block';
resetBtn.style.display='block';});
document.addEventListener('mousemove',function(e){if(!selecting)return;selEnd={x:e.clientX,y:e.clientY};drawRect();});
document.addEventListener('mouseup',function(e){if(!selecting)return;selEnd={x:e.clientX,y:e.clientY};endSelection();});
document.addEventListener('keydown',function(e){if(selecting&&e.key==='Escape')rbs();});}
window.zo=zo;window.zr=zr;window.zi=zi;window.rbs=rbs;window.of=of;
if(document.readyState==='loading')document.addEventListener('DOMContentLoaded',init);else init();
})();)JS";

}  // namespace zq::html
