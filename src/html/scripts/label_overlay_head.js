// Chart.show_labels(): the chips' sources, before the page's POS and FRC
// values: the legend entries of a 2D page, its categories (data-lbl), the
// labels (CL) and palette (PAL) declared by a 3D page, and the colours
// drawn in the picture.
function gl2d(svg){
  var r=[];
  svg.querySelectorAll('[data-legend]').forEach(function(g){
    var t=g.querySelector('text');
    var l=t?t.textContent:'';
    if(!l)return;
    var rc=g.querySelector('rect');
    r.push({l:l,c:rc?(rc.getAttribute('fill')||''):'',s:g.getAttribute('data-series')});
  });
  return r;
}
// A mark's own attribute, else the page's facts (see the page script).
function glFact(svg,e,n){
  return svg.zqFact?svg.zqFact(e,n):e.getAttribute(n);
}
function glCat(svg){
  var r=[],seen=Object.create(null);
  svg.querySelectorAll('[data-idx]').forEach(function(e){
    var l=glFact(svg,e,'data-lbl');
    if(!l||seen[l])return;
    seen[l]=1;
    r.push({l:l,c:e.getAttribute('fill')||'',s:null,i:e.getAttribute('data-idx')});
  });
  return r;
}
// The array a page script declares as `var NAME=[...];`, or null; lenient
// reads single-quoted strings where the array is not JSON.
function scriptArray(name,lenient){
  var ss=document.querySelectorAll('script'),pattern=new RegExp('var '+name+'=\\[([\\s\\S]*?)\\];');
  for(var i=0;i<ss.length;i++){
    var m=pattern.exec(ss[i].textContent);
    if(!m)continue;
    try{
      return JSON.parse('['+m[1]+']');
    }catch(e){
      return lenient?(m[1].match(/'[^']*'/g)||[]).map(function(q){
        return q.slice(1,-1);
      }):[];
    }
  }
  return null;
}
function gl3d(){
  var cl=scriptArray('CL',true),pal=scriptArray('PAL',false)||[];
  if(!cl||!cl.length)return[];
  var r=[],seen=Object.create(null);
  cl.forEach(function(l){
    l=String(l);
    if(seen[l])return;
    seen[l]=1;
    r.push({l:l,c:pal.length?String(pal[r.length%pal.length]):'',s:null});
  });
  return r;
}
function glColors(svg){
  if(!svg)return[];
  var r=[],seen=Object.create(null);
  svg.querySelectorAll('rect,path,circle').forEach(function(e){
    var f=e.getAttribute('fill');
    if(!f||f==='none'||f==='#fff'||f==='#ffffff'||seen[f])return;
    seen[f]=1;
    r.push(f);
  });
  return r;
}
