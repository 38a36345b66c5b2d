// Chart.crosshair(): two dashed lines through the pointer. The pointer is
// mapped through the screen matrix of the lines' parent, so the lines pass
// through it at any scale (a responsive or zoomed picture, a legend that
// moved the plot) and span the picture.
(function(){
  if(window.__zqc__)return;
  window.__zqc__=1;
  var svg=document.querySelector('svg');
  if(!svg)return;
  var NS='http://www.w3.org/2000/svg';
  function mk(){
    var l=document.createElementNS(NS,'line');
    l.setAttribute('stroke','#6366f1');
    l.setAttribute('stroke-width','1');
    l.setAttribute('stroke-dasharray','4,4');
    l.setAttribute('opacity','0.5');
    l.setAttribute('pointer-events','none');
    l.setAttribute('class','zq-cross');
    l.style.display='none';
    svg.appendChild(l);
    return l;
  }
  var v=mk(),h=mk();
  function size(){
    var b=svg.viewBox&&svg.viewBox.baseVal;
    if(b&&b.width>0&&b.height>0)return[b.x,b.y,b.x+b.width,b.y+b.height];
    var r=svg.getBoundingClientRect();
    return[0,0,parseFloat(svg.getAttribute('width'))||r.width,parseFloat(svg.getAttribute('height'))||r.height];
  }
  svg.addEventListener('pointermove',function(e){
    var m=v.parentNode.getScreenCTM();
    if(!m)return;
    var p=svg.createSVGPoint();
    p.x=e.clientX;
    p.y=e.clientY;
    p=p.matrixTransform(m.inverse());
    var a=size(),x=p.x,y=p.y;
    v.setAttribute('x1',x);
    v.setAttribute('y1',a[1]);
    v.setAttribute('x2',x);
    v.setAttribute('y2',a[3]);
    h.setAttribute('x1',a[0]);
    h.setAttribute('y1',y);
    h.setAttribute('x2',a[2]);
    h.setAttribute('y2',y);
    v.style.display='';
    h.style.display='';
  });
  svg.addEventListener('pointerleave',function(){
    v.style.display='none';
    h.style.display='none';
  });
})()
