// The exported page's script (inside the page and, the same bytes, the side
// file "s.js"), the body of a function that the number forms open. The
// chart's marks are the SVG elements with data-idx (a host's own SVG may
// still mark them data-index); the state the host saved
// (window.__ZAVAROZA_STATE__) gives their labels, values, hover rows and how
// many of them are shown. Tooltips are built from DOM nodes and textContent
// only; a hover picture is loaded only from an http, https or data address.
// Drag selects (the marks outside the rectangle hide until "Reset
// Selection"); the zoom buttons call zi, zo and zr.
// Embedded without indentation and comment lines, its lines joined: every
// statement ends with ";" and no code line holds a comment.
// The state the host saved, and the page's parts.
var state=window.__ZAVAROZA_STATE__||{};
var labels=state.labels||[],values=state.values||[],hoverData=state.hover_data||{};
var tip=null,svg=null,resetBtn=null,currentZoom=1.0;
// A selection under way: its corners, its rectangle and whether it runs.
var selStart=null,selEnd=null,selRect=null,selecting=0;
// The marks and the index each one carries.
function chartEls(){
  return svg?Array.prototype.slice.call(svg.querySelectorAll('[data-idx],[data-index]')):[];
}
function indexOf(el){
  return parseInt(el.hasAttribute('data-idx')?el.getAttribute('data-idx'):el.getAttribute('data-index'),10);
}
// How many marks the saved state shows (all without a count).
function visibleCount(){
  return typeof state.visible_count==='number'?state.visible_count:chartEls().length;
}
function setShown(el,on){
  el.style.display=on?'block':'none';
  el.style.opacity=on?'1':'0.2';
}
// A picture address that may be loaded: http, https or data.
function safeSource(u){
  return/^(https?:|data:)/i.test(String(u).replace(/^\s+/,''));
}
function onEnter(e){
  showTip(e.currentTarget);
}
function onLeave(){
  if(tip)tip.classList.remove('visible');
}
function attach(){
  chartEls().forEach(function(el){
    el.removeEventListener('mouseenter',onEnter);
    el.removeEventListener('mouseleave',onLeave);
    if(el.style.display!=='none'){
      el.addEventListener('mouseenter',onEnter);
      el.addEventListener('mouseleave',onLeave);
    }
  });
}
function line(text,css){
  var d=document.createElement('div');
  d.textContent=text;
  for(var k in css)d.style[k]=css[k];
  return d;
}
// The card of a mark: its label, its value, then the saved hover rows
// (long texts shortened, pictures from safe addresses only).
function showTip(el){
  if(!tip)return;
  var idx=indexOf(el);
  while(tip.firstChild)tip.removeChild(tip.firstChild);
  var box=document.createElement('div');
  var lb=labels[idx];
  if(lb)box.appendChild(line(String(lb),{fontWeight:'bold',marginBottom:'4px'}));
  var v=values[idx];
  if(v!==undefined)box.appendChild(line('Value: '+(typeof v==='number'?zqN(v):String(v)),{}));
  var hd=hoverData[String(idx)];
  if(hd&&Array.isArray(hd.fields)){
    hd.fields.forEach(function(f){
      if(!Array.isArray(f)||f.length!==2||!f[1])return;
      var key=f[0],val=f[1];
      if(typeof val!=='string')return;
      if(key==='image'){
        if(!safeSource(val))return;
        var img=document.createElement('img');
        img.className='tooltip-image';
        img.onerror=function(){
          if(img.parentNode)img.parentNode.removeChild(img);
        };
        img.src=val;
        box.appendChild(img);
        return;
      }
      var t=val.length>80?val.slice(0,77)+'...':val;
      box.appendChild(line(String(key)+': '+t,{fontSize:'10px',marginBottom:'2px'}));
    });
  }
  tip.appendChild(box);
  tip.classList.add('visible');
  var r=el.getBoundingClientRect(),tr=tip.getBoundingClientRect();
  tip.style.left=Math.max(10,r.left+r.width/2-tr.width/2)+'px';
  tip.style.top=Math.max(10,r.top-tr.height-10)+'px';
}
// The first `visible_count` marks shown, the others hidden.
function applyVisibleCount(){
  var vc=visibleCount();
  chartEls().forEach(function(el){
    setShown(el,indexOf(el)<vc);
  });
}
// Zoom about the picture's centre: in, out and reset.
function viewBox(){
  var p=(svg.dataset.originalViewbox||'0 0 1200 700').split(/[\s,]+/).map(Number);
  return p;
}
function setZoom(){
  var b=viewBox(),z=currentZoom,w=b[2]/z,h=b[3]/z;
  svg.setAttribute('viewBox',(b[0]+(b[2]-w)/2)+' '+(b[1]+(b[3]-h)/2)+' '+w+' '+h);
}
function zi(){
  if(!svg)return;
  currentZoom*=1.2;
  setZoom();
}
function zo(){
  if(!svg)return;
  currentZoom=Math.max(0.1,currentZoom/1.2);
  setZoom();
}
function zr(){
  if(!svg)return;
  currentZoom=1.0;
  svg.setAttribute('viewBox',svg.dataset.originalViewbox);
}
// Reset Selection: every counted mark back, the whole picture, the cards.
function rbs(){
  if(!svg)return;
  applyVisibleCount();
  svg.setAttribute('viewBox',svg.dataset.originalViewbox);
  selecting=0;
  selStart=selEnd=null;
  selRect.style.display='none';
  resetBtn.style.display='none';
  attach();
}
function of(){
  alert('Fullscreen not implemented');
}
// The selection rectangle, and what it keeps when the button is released
// (a rectangle of 5 px or less keeps everything).
function drawRect(){
  var p=svg.parentNode.getBoundingClientRect();
  selRect.style.left=(Math.min(selStart.x,selEnd.x)-p.left)+'px';
  selRect.style.top=(Math.min(selStart.y,selEnd.y)-p.top)+'px';
  selRect.style.width=Math.abs(selEnd.x-selStart.x)+'px';
  selRect.style.height=Math.abs(selEnd.y-selStart.y)+'px';
}
function endSelection(){
  selecting=0;
  selRect.style.display='none';
  var w=Math.abs(selEnd.x-selStart.x),h=Math.abs(selEnd.y-selStart.y);
  if(!(w>5&&h>5))return;
  var l=Math.min(selStart.x,selEnd.x),t=Math.min(selStart.y,selEnd.y),rr=l+w,bb=t+h,chosen=[];
  chartEls().forEach(function(el){
    if(el.style.display==='none')return;
    var b=el.getBoundingClientRect();
    if(b.left<=rr&&b.right>=l&&b.top<=bb&&b.bottom>=t)chosen.push(el);
  });
  if(!chosen.length)return;
  chartEls().forEach(function(el){
    setShown(el,chosen.indexOf(el)>=0);
  });
}
// Start: the card, the saved count, the selection and its reset button.
function init(){
  tip=document.createElement('div');
  tip.className='tooltip';
  document.body.appendChild(tip);
  svg=document.querySelector('svg');
  if(!svg)return;
  svg.dataset.originalViewbox=svg.getAttribute('viewBox')||'0 0 1200 700';
  var vc=visibleCount(),all=chartEls();
  if(vc<all.length)all.forEach(function(el){
    if(indexOf(el)>=vc){
      el.style.display='none';
      el.style.opacity='0.2';
    }
  });
  attach();
  var host=svg.parentNode;
  selRect=document.createElement('div');
  selRect.className='selection-rect';
  selRect.style.display='none';
  host.appendChild(selRect);
  resetBtn=document.createElement('button');
  resetBtn.textContent='Reset Selection';
  resetBtn.style.cssText='position:absolute;top:10px;left:10px;z-index:1000;padding:8px 16px;background:#17b;'+'color:#fff;border:none;border-radius:4px;cursor:pointer;font:14px sans-serif;display:none';
  resetBtn.addEventListener('click',rbs);
  host.appendChild(resetBtn);
  svg.addEventListener('mousedown',function(e){
    if(e.button!==0)return;
    e.preventDefault();
    selecting=1;
    selStart={x:e.clientX,y:e.clientY};
    selEnd={x:e.clientX,y:e.clientY};
    drawRect();
    selRect.style.display='block';
    resetBtn.style.display='block';
  });
  document.addEventListener('mousemove',function(e){
    if(!selecting)return;
    selEnd={x:e.clientX,y:e.clientY};
    drawRect();
  });
  document.addEventListener('mouseup',function(e){
    if(!selecting)return;
    selEnd={x:e.clientX,y:e.clientY};
    endSelection();
  });
  document.addEventListener('keydown',function(e){
    if(selecting&&e.key==='Escape')rbs();
  });
}
// The zoom buttons of the page call these.
window.zo=zo;
window.zr=zr;
window.zi=zi;
window.rbs=rbs;
window.of=of;
if(document.readyState==='loading')document.addEventListener('DOMContentLoaded',init);
else init();

