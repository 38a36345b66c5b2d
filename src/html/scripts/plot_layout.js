// The layout of a plot that is not made of bars (lines, areas, points), for
// pages with a plot area (data-zq = "left,top,width,height"). Where the
// renderer wrote its value axis, data-zq-values = "low high[ stack]" (the
// values at the bottom and the top of the plot as drawn; "stack": the areas
// pile up in the order of their data-series, positive values up from zero
// and negative ones down), the marks carry their values: data-pts on lines
// and areas (one value a point), data-y on points, data-v (else data-y) on
// bars. From the page state this lays the plot out again: hidden series
// leave the y axis to what is shown, re-laid on nice ticks (and a stack
// piles up again without them); the margin shrinks the plot area and every
// mark, tick and gridline in it. Marks without values follow the axis as a
// whole. In the first state every element gets back what it was drawn with.
if(svg&&svg.hasAttribute('data-zq')&&!svg.hasAttribute('data-zq-bars'))lazyLayout(plotInit);
function plotInit(){
  var area=(ga(svg,'data-zq')||'').split(',').map(Number),facts=(ga(svg,'data-zq-values')||'').split(' ');
  if(area.length<4||area.some(isNaN))return null;
  var left0=area[0],top0=area[1],width0=area[2],height0=area[3],bottom0=top0+height0;
  var low0=+facts[0],high0=+facts[1],withValues=facts.length>=2&&isFinite(low0)&&isFinite(high0)&&high0>low0;
  var stacked=withValues&&facts[2]==='stack';
  function values(e){
    var t=ga(e,'data-pts');
    return t===null?null:t.split(',').map(function(x){
      var v=parseFloat(x);
      return isFinite(v)?v:null;
    });
  }
  function valueOf(e){
    var v=parseFloat(ga(e,e.hasAttribute('data-v')?'data-v':'data-y'));
    return isFinite(v)?v:null;
  }
  // The points of a polyline, and the vertices of a path's absolute
  // commands (enough for the bands this layout piles up again).
  function pointsOf(e){
    var out=[];
    each((attr(e,'points')||'').trim().split(/[\s]+/),function(p){
      var xy=p.split(',').map(Number);
      if(xy.length===2&&!isNaN(xy[0]))out.push(xy);
    });
    return out;
  }
  function pathNumbers(d){
    return (d.match(/[A-Za-z]|-?(?:\d+\.?\d*|\.\d+)(?:e[-+]?\d+)?/g)||[]);
  }
  // A path's data with every point mapped by mx and my (lengths by sx, sy).
  var pairs={M:1,L:1,T:1,C:3,S:2,Q:2};
  function mapPath(d,mx,my,sx,sy){
    var t=pathNumbers(d),out=[],cmd='',k=0;
    while(k<t.length){
      if(/[A-Za-z]/.test(t[k])){
        cmd=t[k++];
        out.push(cmd);
        continue;
      }
      var up=cmd.toUpperCase(),rel=cmd!==up,x,y;
      if(up==='H'){
        x=+t[k++];
        out.push(r2(rel?x*sx:mx(x)));
      }else if(up==='V'){
        y=+t[k++];
        out.push(r2(rel?y*sy:my(y)));
      }else if(up==='A'){
        out.push(r2(+t[k]*sx),r2(+t[k+1]*sy),t[k+2],t[k+3],t[k+4]);
        x=+t[k+5];
        y=+t[k+6];
        k+=7;
        out.push(r2(rel?x*sx:mx(x))+','+r2(rel?y*sy:my(y)));
      }else{
        x=+t[k++];
        y=+t[k++];
        out.push(r2(rel?x*sx:mx(x))+','+r2(rel?y*sy:my(y)));
      }
    }
    return out.join(' ');
  }
  function vertices(d){
    var t=pathNumbers(d),out=[];
    for(var k=0;k<t.length;k++){
      if(/[A-Za-z]/.test(t[k]))continue;
      out.push([+t[k],+t[k+1]]);
      k++;
    }
    return out;
  }
  // The marks (legend entries left out), the axis parts, and what the
  // first render drew.
  var marks=[];
  each(qa('[data-series],[data-idx],[data-of]'),function(e){
    if(isMark(e)&&tag(e)!=='g')marks.push(e);
    else if(isMark(e))each(e.querySelectorAll('*'),function(c){
      marks.push(c);
    });
  });
  var valueTicks=qa('.zq-yt'),catTicks=qa('.zq-xt'),grid=qa('.zq-gl'),zeroLines=qa('.zq-zl'),axisLines=qa('.zq-ax-x,.zq-ax-y');
  var tickOffset=valueTicks.length?num(valueTicks[0],'y')-bottom0:3,twoDecimals=zqD(valueTicks);
  var A=['x','y','width','height','x1','x2','y1','y2','cx','cy','points','d','style'],snap=[];
  var keep=keepDrawn(snap,A);
  each(marks,keep);
  each([valueTicks,catTicks,grid,zeroLines,axisLines],function(l){
    each(l,keep);
  });
  // A stack's bands (areas with values) by series, their top lines and
  // points, and the x of each point as drawn.
  var bands={},order=[];
  if(stacked)each(marks,function(e){
    var s=ga(e,'data-series');
    if(s===null||tag(e)!=='path'||!e.hasAttribute('data-pts'))return;
    var v=values(e),xs=vertices(ga(e,'d')||'').slice(1,v.length+1).map(function(p){
      return p[0];
    });
    bands[s]={el:e,v:v,xs:xs};
    order.push(s);
  });
  order.sort(function(a,b){
    return a-b;
  });
  // The point of a band nearest to x: found by halving where the points run
  // left to right (as a stack's bands do), else by looking at each.
  function rising(xs){
    for(var i=1;i<xs.length;i++)if(xs[i]<xs[i-1])return false;
    return true;
  }
  function pointIndex(band,x){
    var xs=band.xs,best=0,bd=Infinity;
    if(band.rising===undefined)band.rising=rising(xs);
    if(band.rising&&xs.length){
      var lo=0,hi=xs.length-1;
      while(hi-lo>1){
        var mid=(lo+hi)>>1;
        if(xs[mid]<x)lo=mid;
        else hi=mid;
      }
      return Math.abs(xs[hi]-x)<Math.abs(xs[lo]-x)?hi:lo;
    }
    each(xs,function(bx,i){
      var d=Math.abs(bx-x);
      if(d<bd){
        bd=d;
        best=i;
      }
    });
    return best;
  }
  return function(){
    var anyHidden=!none(st.hs)||!none(st.hl),m0=st.margin;
    restoreDrawn(snap,!focused&&!selOn);
    if(!anyHidden&&!m0)return;
    var box=insetPlot(left0,top0,width0,height0,m0),L=box[0],T=box[1],Wd=box[2],Ht=box[3];
    // The piles of what is shown: every band's top and base at each point.
    var tops={},bases={};
    if(stacked){
      var up=[],down=[];
      each(order,function(s){
        var b=bands[s];
        tops[s]=[];
        bases[s]=[];
        each(b.v,function(v,i){
          if(up[i]===undefined){
            up[i]=0;
            down[i]=0;
          }
          var on=!hidden(b.el),x=v===null?0:v;
          if(x<0){
            bases[s][i]=down[i];
            if(on)down[i]+=x;
            tops[s][i]=down[i];
          }else{
            bases[s][i]=up[i];
            if(on)up[i]+=x;
            tops[s][i]=up[i];
          }
        });
      });
    }
    // The value axis over what is shown (zero included), or as drawn.
    var lo=low0,hi=high0,fresh=false;
    if(withValues&&anyHidden){
      var mn=0,mx=0,any=false;
      var add=function(v){
        if(v===null||!isFinite(v))return;
        any=true;
        if(v<mn)mn=v;
        if(v>mx)mx=v;
      };
      if(stacked)each(order,function(s){
        if(hidden(bands[s].el))return;
        each(tops[s],add);
        each(bases[s],add);
      });
      else each(marks,function(e){
        if(hidden(e)||ga(e,'data-of')!==null)return;
        var v=values(e);
        if(v)each(v,add);
        else if(tag(e)!=='text')add(valueOf(e));
      });
      var k=Math.max(valueTicks.length-1,1),ax=zqA(mn,mx,k);
      if(any){
        lo=ax.mn;
        hi=ax.mn+ax.st*k;
        fresh=true;
      }
    }
    var sx=Wd/width0,sy=withValues?(Ht/(hi-lo))/(height0/(high0-low0)):Ht/height0;
    function X(x){
      return L+(x-left0)*sx;
    }
    function drawnValue(y){
      return low0+(bottom0-y)/height0*(high0-low0);
    }
    function valueY(v){
      return Math.round(T+Ht-(v-lo)/(hi-lo)*Ht);
    }
    function Y(y){
      return withValues?T+Ht-(drawnValue(y)-lo)/(hi-lo)*Ht:T+(y-top0)*sy;
    }
    var zero=withValues?valueY(0):null;
    each(marks,function(e){
      var t=tag(e),v=values(e),s=ga(e,'data-series');
      if(t==='polyline'){
        var pts=pointsOf(e),own=stacked&&tops[s]?tops[s]:v;
        put(e,'points',pts.map(function(p,i){
          var y=own&&own.length===pts.length&&own[i]!==null&&own[i]!==undefined?valueY(own[i]):r2(Y(p[1]));
          return r2(X(p[0]))+','+y;
        }).join(' '));
      }else if(t==='path'){
        var band=stacked?bands[s]:null;
        if(band&&band.el===e){
          var xs=band.xs.map(X),top=tops[s],base=bases[s],d='M '+r2(xs[0])+' '+valueY(base[0]);
          each(xs,function(x,i){
            d+=' L '+r2(x)+' '+valueY(top[i]);
          });
          for(var i=xs.length;i-->0;)d+=' L '+r2(xs[i])+' '+valueY(base[i]);
          put(e,'d',d+' Z');
        }else if(e.hasAttribute('d'))put(e,'d',mapPath(attr(e,'d'),X,Y,sx,withValues?(Ht/(hi-lo))/(height0/(high0-low0)):sy));
      }else if(t==='circle'){
        var cy=num(e,'cy'),value=valueOf(e);
        if(stacked&&bands[s])value=tops[s][pointIndex(bands[s],num(e,'cx'))];
        put(e,'cx',r2(X(num(e,'cx'))));
        put(e,'cy',withValues&&value!==null?valueY(value):r2(Y(cy)));
      }else if(t==='rect'){
        var x=num(e,'x'),w=num(e,'width'),y=num(e,'y'),h=num(e,'height'),bv=valueOf(e);
        put(e,'x',r2(X(x)));
        put(e,'width',r2(w*sx));
        if(withValues&&bv!==null){
          var yv=valueY(bv);
          put(e,'y',Math.min(yv,zero));
          put(e,'height',Math.max(1,Math.abs(yv-zero)));
        }else{
          put(e,'y',r2(Y(y)));
          put(e,'height',r2(Y(y+h)-Y(y)));
        }
      }else if(t==='line'){
        set4(e,X,Y);
      }else if(e.hasAttribute('x')){
        // A text: one that follows a mark keeps its distance to it.
        var mark=followed(e),x0=num(e,'x'),y0=num(e,'y');
        put(e,'x',r2(X(x0)));
        if(mark&&tag(mark)==='circle'&&mark.zqDrawn)put(e,'y',r2(y0+num(mark,'cy')-parseFloat(mark.zqDrawn.cy)));
        else put(e,'y',r2(Y(y0)));
      }
    });
    function set4(e,mx,my){
      each(['x1','x2'],function(n){
        if(e.hasAttribute(n))put(e,n,r2(mx(num(e,n))));
      });
      each(['y1','y2'],function(n){
        if(e.hasAttribute(n))put(e,n,r2(my(num(e,n))));
      });
    }
    // The axis: value ticks re-written where it was re-laid, the category
    // labels under the plot, gridlines at the ticks, the zero line, the
    // axis lines along the plot's edges.
    var k=Math.max(valueTicks.length-1,1),step=(hi-lo)/k,largest=Math.max(Math.abs(lo),Math.abs(hi));
    var tickYs=[];
    each(valueTicks,function(t,i){
      var y;
      if(fresh){
        var v=lo+i*step;
        if(Math.abs(v)<step*1e-9)v=0;
        t.textContent=zqT(v,largest,step,twoDecimals);
        y=T+Math.round((1-i/k)*Ht);
      }else y=Y(num(t,'y')-tickOffset);
      tickYs.push(y);
      put(t,'y',r2(y+tickOffset));
      put(t,'x',r2(num(t,'x')-left0+L));
    });
    each(catTicks,function(t){
      put(t,'x',r2(X(num(t,'x'))));
      put(t,'y',r2(num(t,'y')-bottom0+T+Ht));
    });
    each(grid,function(g,j){
      if(num(g,'x1')===num(g,'x2')){
        set4(g,X,function(y){
          return y===top0?T:y===bottom0?T+Ht:T+(y-top0)*Ht/height0;
        });
        return;
      }
      var y=num(g,'y1'),best=-1,bd=1e9;
      if(fresh)each(valueTicks,function(t,i){
        var d=Math.abs(bottom0-(i/k)*height0-y);
        if(d<bd){
          bd=d;
          best=i;
        }
      });
      var ny=best>=0&&bd<=2?tickYs[best]:Y(y);
      put(g,'y1',r2(ny));
      put(g,'y2',r2(ny));
      put(g,'x1',r2(X(num(g,'x1'))));
      put(g,'x2',r2(X(num(g,'x2'))));
    });
    each(zeroLines,function(l){
      var y=zero!==null?zero:Y(num(l,'y1'));
      set4(l,X,function(){
        return y;
      });
    });
    each(axisLines,function(l){
      if(l.classList.contains('zq-ax-x'))set4(l,X,function(){
        return T+Ht;
      });
      else set4(l,function(){
        return L;
      },function(y){
        return y<=top0+0.5?T:y>=bottom0-0.5?T+Ht:T+(y-top0)*Ht/height0;
      });
    });
  };
}
