// The layout of pies and rings, for pages whose slices stand in their ring:
// data-ring = "cx cy R r start sweep" on the group of a ring's slices (or on
// a slice itself; the centre, the outer and inner radii, the start angle and
// the sweep in radians, clockwise), data-v the
// slice's value, data-pull how far it stands out from the centre. From the
// page state each ring is swept again over its shown slices, so that their
// shares add up to the whole ring; each slice's card (data-kv-part), its
// percentage (data-of) and its legend entry read the share of its own ring
// (the HTML parser keeps the card's key as data-kv-part).
// In the first state every element gets back what it was drawn with.
if(svg&&svg.hasAttribute('data-zq-pie'))lazyLayout(pieInit);
function pieInit(){
  function counted(v){
    return isFinite(v)&&v>0?v:0;
  }
  // The slices by ring, in drawing order, and what shows their shares.
  var rings={},order=[],slices=[],byIdx={};
  each(qa('path[data-ring],[data-ring] path[data-idx]'),function(e){
    var key=ga(e.closest('[data-ring]'),'data-ring'),f=key.split(' ').map(Number);
    if(f.length<6||f.some(isNaN))return;
    if(!rings[key]){
      rings[key]={cx:f[0],cy:f[1],R:f[2],r:f[3],start:f[4],sweep:f[5],slices:[]};
      order.push(key);
    }
    var s={el:e,v:counted(parseFloat(ga(e,'data-v'))),pull:parseFloat(ga(e,'data-pull'))||0,labels:[],entries:[]};
    rings[key].slices.push(s);
    slices.push(s);
    if(e.hasAttribute('data-idx'))byIdx[ga(e,'data-idx')]=s;
  });
  if(!slices.length)return null;
  each(qa('text[data-of]'),function(t){
    var s=byIdx[ga(t,'data-of')];
    if(s)s.labels.push(t);
  });
  // Legend entries: the text node that ends in "(share%)".
  var entries=[];
  each(qa('g[data-legend]'),function(g){
    var s=byIdx[ga(g,'data-series')],t=g.querySelector('text');
    if(!s||!t)return;
    each(t.childNodes,function(n){
      if(n.nodeType!==3||!/\(\d+\.\d\d%\)$/.test(n.nodeValue))return;
      var en={node:n,slice:s,text:n.nodeValue};
      entries.push(en);
      s.entries.push(en);
    });
  });
  var snap=[];
  each(slices,function(s){
    snap.push([s.el,{d:ga(s.el,'d'),part:ga(s.el,'data-kv-part')}]);
    each(s.labels,function(t){
      snap.push([t,{x:ga(t,'x'),y:ga(t,'y'),text:t.textContent}]);
    });
  });
  function restore(){
    each(snap,function(q){
      var e=q[0],a=q[1];
      if('d' in a){
        e.setAttribute('d',a.d);
        if(a.part!==null)e.setAttribute('data-kv-part',a.part);
      }else{
        e.setAttribute('x',a.x);
        e.setAttribute('y',a.y);
        e.textContent=a.text;
      }
    });
    each(entries,function(en){
      en.node.nodeValue=en.text;
    });
  }
  function at(cx,cy,radius,angle){
    return [cx+radius*Math.cos(angle),cy+radius*Math.sin(angle)];
  }
  function point(p){
    return r2(p[0])+','+r2(p[1]);
  }
  // A circle's arc from a0 to a1, from the point at a0; a whole turn in two
  // halves, since one arc would end on its start and draw nothing.
  function arcs(cx,cy,radius,a0,a1,clockwise,whole){
    var flag=clockwise?'1':'0';
    if(whole)return 'A'+r2(radius)+','+r2(radius)+' 0 0,'+flag+' '+point(at(cx,cy,radius,a0+Math.PI))+' A'+r2(radius)+','+r2(radius)+' 0 0,'+flag+' '+point(at(cx,cy,radius,a0));
    return 'A'+r2(radius)+','+r2(radius)+' 0 '+(Math.abs(a1-a0)>Math.PI?'1':'0')+','+flag+' '+point(at(cx,cy,radius,a1));
  }
  // A wedge from the centre, or a ring segment out along the outer circle
  // and back along the inner one.
  function slicePath(cx,cy,R,r,a0,a1){
    var whole=a1-a0>=2*Math.PI-1e-9;
    if(r>0){
      var inner=whole?a0:a1;
      return 'M'+point(at(cx,cy,R,a0))+' '+arcs(cx,cy,R,a0,a1,true,whole)+(whole?' Z M':' L')+point(at(cx,cy,r,inner))+' '+arcs(cx,cy,r,inner,a0,false,whole)+' Z';
    }
    if(whole)return 'M'+point(at(cx,cy,R,a0))+' '+arcs(cx,cy,R,a0,a1,true,true)+' Z';
    return 'M'+point([cx,cy])+' L'+point(at(cx,cy,R,a0))+' '+arcs(cx,cy,R,a0,a1,true,false)+' Z';
  }
  return function(){
    restore();
    if(none(st.hs)&&none(st.hl))return;
    each(order,function(key){
      var ring=rings[key],total=0;
      each(ring.slices,function(s){
        if(!hidden(s.el))total+=s.v;
      });
      if(!(total>0))return;
      var a=ring.start;
      each(ring.slices,function(s){
        if(hidden(s.el))return;
        var share=s.v/total,theta=ring.sweep*share,mid=a+theta/2;
        var centre=at(ring.cx,ring.cy,s.pull,mid);
        s.el.setAttribute('d',slicePath(centre[0],centre[1],ring.R,ring.r,a,a+theta));
        if(s.el.hasAttribute('data-kv-part'))s.el.setAttribute('data-kv-part',zq2(100*share)+'%');
        var spot=at(centre[0],centre[1],ring.r>0?(ring.R+ring.r)/2:0.66*ring.R,mid);
        each(s.labels,function(t){
          t.setAttribute('x',r2(spot[0]));
          t.setAttribute('y',r2(spot[1]));
          t.textContent=Math.floor(100*share+0.5)+'%';
        });
        each(s.entries,function(en){
          en.node.nodeValue=en.text.replace(/\(\d+\.\d\d%\)$/,'('+zq2(100*share)+'%)');
        });
        a+=theta;
      });
    });
  };
}
