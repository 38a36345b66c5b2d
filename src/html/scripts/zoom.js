// Chart.zoom(): wheel zoom (0.5 to 10) and drag panning through pointer
// events (the page script's press cancels the mouse ones), double-click
// resets. The SVG is marked so that the page script leaves a plain drag to
// the pan and selects on Shift + drag, as the help line says.
(function(){
  if(window.__zqz__)return;
  window.__zqz__=1;
  var svg=document.querySelector('svg');
  if(!svg)return;
  // The scale, the offsets (in the scaled picture's units) and the drag:
  // where it started and the offsets then.
  var s=1,tx=0,ty=0,drag=false,startX=0,startY=0,startTx=0,startTy=0;
  svg.style.cursor='grab';
  svg.setAttribute('data-zq-pan','1');
  function ap(){
    svg.style.transformOrigin='center center';
    svg.style.transform='scale('+s+') translate('+tx+'px,'+ty+'px)';
  }
  svg.addEventListener('wheel',function(e){
    e.preventDefault();
    s=e.deltaY<0?s*1.1:s*0.9;
    s=Math.max(0.5,Math.min(10,s));
    ap();
  },{passive:false});
  svg.addEventListener('pointerdown',function(e){
    if(e.button!==0||e.shiftKey)return;
    drag=true;
    startX=e.clientX;
    startY=e.clientY;
    startTx=tx;
    startTy=ty;
    svg.style.cursor='grabbing';
  });
  window.addEventListener('pointerup',function(){
    if(!drag)return;
    drag=false;
    svg.style.cursor='grab';
  });
  window.addEventListener('pointermove',function(e){
    if(!drag)return;
    // The translation is scaled with the picture: a pointer step of d px
    // moves it d / s units, so the grabbed point stays under the pointer.
    tx=startTx+(e.clientX-startX)/s;
    ty=startTy+(e.clientY-startY)/s;
    ap();
  });
  svg.addEventListener('dblclick',function(){
    s=1;
    tx=0;
    ty=0;
    svg.style.transform='';
  });
  var host=svg.parentElement;
  if(host){
    if(getComputedStyle(host).position==='static')host.style.position='relative';
    var hp=document.createElement('div');
    hp.className='zq-help';
    hp.textContent='Wheel: zoom \u00b7 drag: pan \u00b7 Shift+drag: select \u00b7 double-click: reset';
    hp.setAttribute('style','position:absolute;left:8px;top:6px;z-index:5;pointer-events:none;font:11px -apple-system,Arial,sans-serif;color:#334155;background:rgba(255,255,255,.88);padding:2px 6px;border-radius:4px');
    host.appendChild(hp);
  }
})()
