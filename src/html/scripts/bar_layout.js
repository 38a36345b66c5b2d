// The layout of bars, for pages whose renderer wrote its facts: on the SVG
// data-zq-bars = "orientation mode low high" (v or h; the values at the
// start and the end of the value axis as drawn), on every bar and category
// label data-slot (its category's place along the category axis), on what
// follows a bar (its highlight, its value label, a connector) data-of, the
// bar's data-idx. A bar is a rect, a line (a stem) or a group (icons); its
// value is data-v (else data-y), its series data-series. The modes:
//   plain  one bar a slot, from zero;
//   group  the slot's bars side by side, from zero;
//   stacks the slot's stacks (data-stack) side by side, each piled as in a
//          stack;
//   stack  the slot's bars piled in document order, positive pieces away
//          from zero and negative ones the other way;
//   share  piled as shares of the slot's shown total, on a 0-100 axis, the
//          slots as wide as their drawn weight (a Marimekko);
//   steps  a running total: each bar from the total before it to the total
//          after it; a bar marked data-total stands from zero to the total;
//   icons  each slot a group of icons that keeps its drawn size.
// From the page state this lays the bars out again: hidden series leave
// their groups and stacks closed up, hidden categories give their slot to
// the others, the order sorts the slots, the flip lays vertical bars across,
// the gap sets the bars' share of their slot, the margin shrinks the plot.
// The value axis is re-laid on its own axis, on nice ticks, whenever what
// it spans may have changed; in the first state every element gets back
// the attributes it was drawn with.
if(svg&&svg.hasAttribute('data-zq-bars'))lazyLayout(barInit);
function barInit(){
  var facts=(ga(svg,'data-zq-bars')||'').split(' '),area=(ga(svg,'data-zq')||'').split(',').map(Number);
  if(facts.length<4||area.length<4||area.some(isNaN))return null;
  var across0=facts[0]==='h',mode=facts[1],low0=+facts[2],high0=+facts[3];
  var plotLeft=area[0],plotTop=area[1],plotWidth=area[2],plotHeight=area[3];
  // A drawn box {x, y, w, h}: a rect's own, a line's ends, a group's rects.
  function boxOf(e){
    var t=tag(e);
    if(t==='rect')return {x:num(e,'x'),y:num(e,'y'),w:num(e,'width'),h:num(e,'height')};
    if(t==='line'){
      var x1=num(e,'x1'),x2=num(e,'x2'),y1=num(e,'y1'),y2=num(e,'y2');
      return {x:Math.min(x1,x2),y:Math.min(y1,y2),w:Math.abs(x2-x1),h:Math.abs(y2-y1)};
    }
    var x0=Infinity,y0=Infinity,x1=-Infinity,y1=-Infinity;
    each(e.querySelectorAll('rect'),function(r){
      var b=boxOf(r);
      x0=Math.min(x0,b.x);
      y0=Math.min(y0,b.y);
      x1=Math.max(x1,b.x+b.w);
      y1=Math.max(y1,b.y+b.h);
    });
    return x0<=x1?{x:x0,y:y0,w:x1-x0,h:y1-y0}:{x:0,y:0,w:0,h:0};
  }
  // Along the category axis (c, its thickness t) and the value axis (u, its
  // length l) of a box, as drawn.
  function cat(b){
    return across0?{c:b.y,t:b.h}:{c:b.x,t:b.w};
  }
  // The bars: what has a slot (its own, or one the page's facts give its
  // card index).
  var bars=[],byIdx={},slotCount=0,slotFacts=markFacts&&'data-slot' in markFacts;
  each(qa(slotFacts?'[data-slot],[data-idx]':'[data-slot]'),function(e){
    if(tag(e)==='text')return;
    var s=fact(e,'data-slot');
    if(s===null)return;
    s=+s;
    if(!(s>=0))return;
    var value=fact(e,'data-v');
    if(value===null)value=fact(e,'data-y');
    value=parseFloat(value);
    var v=isFinite(value)?value:0;
    var b={el:e,s:s,v:v,total:e.hasAttribute('data-total'),stack:ga(e,'data-stack'),box:boxOf(e),line:tag(e)==='line',group:tag(e)==='g'};
    if(b.line)b.from=across0?num(e,'x1'):num(e,'y1');
    bars.push(b);
    if(e.hasAttribute('data-idx'))byIdx[ga(e,'data-idx')]=b;
    if(s+1>slotCount)slotCount=s+1;
  });
  if(!slotCount)return null;
  var slots=[];
  for(var k=0;k<slotCount;k++)slots.push({i:k,b:[],l:'',start:0,width:0});
  each(bars,function(b){
    slots[b.s].b.push(b);
  });
  // Each slot's band along the category axis as drawn: equal bands over the
  // plot, or (share, icons) from its bars to the next slot's.
  var catStart=across0?plotTop:plotLeft,catExtent=across0?plotHeight:plotWidth;
  var pitch=catExtent/slotCount,weighted=mode==='share'||mode==='icons';
  each(slots,function(s){
    if(!weighted||!s.b.length){
      s.start=catStart+s.i*pitch;
      s.width=s.content=pitch;
      return;
    }
    var lo=Infinity,hi=-Infinity;
    each(s.b,function(b){
      var q=cat(b.box);
      lo=Math.min(lo,q.c);
      hi=Math.max(hi,q.c+q.t);
    });
    s.start=lo;
    s.width=s.content=hi-lo;
  });
  // A weighted band reaches the next slot; the last one keeps the gap
  // before it.
  if(weighted)each(slots,function(s,k){
    if(k+1<slots.length)s.width=Math.max(s.content,slots[k+1].start-s.start);
    else if(k)s.width=s.content+Math.max(0,slots[k-1].width-slots[k-1].content);
  });
  // The line the icons stand on.
  var iconBase=-Infinity;
  each(bars,function(b){
    iconBase=Math.max(iconBase,b.box.y+b.box.h);
  });
  // The category captions: each slot's texts (the first names the slot),
  // with their offset from the band's middle.
  var cats=[];
  each(qa('text[data-slot]'),function(t){
    var s=+ga(t,'data-slot'),slot=slots[s];
    if(!slot)return;
    var mid=slot.start+slot.width/2,rank=slot.texts||0;
    slot.texts=rank+1;
    cats.push({el:t,s:s,rank:rank,d:num(t,across0?'y':'x')-mid,off:across0?num(t,'x')-plotLeft:num(t,'y')-(plotTop+plotHeight)});
    if(!rank)slot.l=t.textContent;
  });
  each(slots,function(s){
    if(!s.l&&s.b.length)s.l=fact(s.b[0].el,'data-lbl')||'';
  });
  // What follows a bar, and the value ticks from the axis start with their
  // offset across the axis line.
  var followers=[];
  each(qa('[data-of]'),function(e){
    var b=byIdx[ga(e,'data-of')];
    if(b&&e!==b.el)followers.push({el:e,bar:b});
  });
  var ticks=[];
  each(qa(across0?'.zq-xt':'.zq-yt'),function(t){
    if(!t.hasAttribute('data-slot'))ticks.push(t);
  });
  ticks.sort(function(a,b){
    return across0?num(a,'x')-num(b,'x'):num(b,'y')-num(a,'y');
  });
  var tickOffset=ticks.length?num(ticks[0],'y')-(plotTop+plotHeight):4,twoDecimals=zqD(ticks),grid=[];
  each(qa('.zq-gl'),function(g){
    var p=across0?num(g,'x1'):num(g,'y1'),best=-1,bd=1e9;
    each(ticks,function(t,i){
      var q=across0?num(t,'x'):num(t,'y')-tickOffset,d=Math.abs(q-p);
      if(d<bd){
        bd=d;
        best=i;
      }
    });
    grid.push({el:g,i:bd<=2?best:-1});
  });
  var zeroLines=qa('.zq-zl'),axisLines=qa('.zq-ax-x,.zq-ax-y'),spans=qa('[data-span]');
  // What the first render drew: the marks and labels, and apart the value
  // axis (its ticks, gridlines and zero line), which a sort leaves as drawn.
  // Their attributes are read through num() and attr(), set through set().
  var A=['x','y','width','height','x1','x2','y1','y2','cx','cy','points','transform','text-anchor','style'],snap=[],axis=[];
  function keep(l){
    return keepDrawn(l,A);
  }
  each(bars,function(b){
    keep(snap)(b.el);
  });
  each(cats,function(c){
    keep(snap)(c.el);
  });
  each(followers,function(f){
    keep(snap)(f.el);
  });
  each(spans,keep(snap));
  each(ticks,keep(axis));
  each(grid,function(g){
    keep(axis)(g.el);
  });
  each(zeroLines,keep(axis));
  each(axisLines,keep(axis));
  function set(e,o){
    for(var n in o)put(e,n,typeof o[n]==='number'?r2(o[n]):o[n]);
  }
  function compare(){
    var o=st.order;
    if(o==='asc')return function(a,b){
      return a.v-b.v;
    };
    if(o==='desc')return function(a,b){
      return b.v-a.v;
    };
    if(o==='alpha')return function(a,b){
      return a.l.localeCompare(b.l);
    };
    if(o==='alpha_desc')return function(a,b){
      return b.l.localeCompare(a.l);
    };
    return null;
  }
  // A follower's coordinate along the value axis, from its bar's drawn
  // extent [a0, b0] to the new one [a1, b1]: outside the bar it keeps its
  // distance to the nearer end, inside it keeps its distance to the nearer
  // end while that stays inside, else its share of the bar.
  function alongValue(p,a0,b0,a1,b1){
    if(p<=a0)return a1+(p-a0);
    if(p>=b0)return b1+(p-b0);
    var top=p-a0,bottom=b0-p;
    if(top<=bottom&&top<=b1-a1)return a1+top;
    if(bottom<top&&bottom<=b1-a1)return b1-bottom;
    return a1+(b0>a0?(p-a0)/(b0-a0):0)*(b1-a1);
  }
  return function(){
    var H=across0||st.flip,order=compare(),anyHidden=!none(st.hs)||!none(st.hl),m0=st.margin,gap=st.gap;
    each(bars,function(b){
      b.cat=null;
    });
    restoreDrawn(snap,!focused&&!selOn);
    restoreDrawn(axis,1);
    if(!anyHidden&&!order&&H===across0&&gap===null&&!m0)return;
    var box=insetPlot(plotLeft,plotTop,plotWidth,plotHeight,m0),L=box[0],T=box[1],Wd=box[2],Ht=box[3];
    // The slots that stay, with what their shown bars say.
    var vis=[];
    each(slots,function(s){
      var sb=[];
      each(s.b,function(b){
        if(!hidden(b.el))sb.push(b);
      });
      var v=0;
      each(sb,function(b){
        v+=b.v;
      });
      var dropsEmpty=mode==='plain'||mode==='steps'||mode==='icons';
      if(dropsEmpty&&!sb.length&&s.b.length)return;
      vis.push({s:s,b:sb,v:v,l:s.l,i:s.i});
    });
    if(order)vis.sort(function(a,b){
      return order(a,b)||a.i-b.i;
    });
    // A running total's steps over the shown bars, in the order shown.
    if(mode==='steps'){
      var running=0;
      each(vis,function(q){
        each(q.b,function(b){
          if(b.total){
            b.lo=0;
            b.hi=running;
          }else{
            b.lo=running;
            running+=b.v;
            b.hi=running;
          }
        });
      });
    }
    // Shares of each slot's shown total.
    if(mode==='share')each(vis,function(q){
      var sum=0;
      each(q.b,function(b){
        if(b.v>0)sum+=b.v;
      });
      each(q.b,function(b){
        b.share=sum>0&&b.v>0?100*b.v/sum:0;
      });
    });
    // The value axis: as drawn while it spans the same data on the same
    // axis, else nice ticks over what is shown, zero included.
    var lo=low0,hi=high0,fresh=(anyHidden||H!==across0)&&mode!=='share'&&mode!=='icons';
    if(fresh){
      var mn=0,mx=0,shownAny=false;
      each(vis,function(q){
        var up=0,dn=0,piles={};
        each(q.b,function(b){
          shownAny=true;
          if(mode==='stacks'){
            var p=piles[b.stack]||(piles[b.stack]={up:0,dn:0});
            if(b.v>0)p.up+=b.v;
            else p.dn+=b.v;
            up=Math.max(up,p.up);
            dn=Math.min(dn,p.dn);
          }else if(mode==='stack'){
            if(b.v>0)up+=b.v;
            else dn+=b.v;
          }else if(mode==='steps'){
            up=Math.max(up,b.lo,b.hi);
            dn=Math.min(dn,b.lo,b.hi);
          }else{
            up=Math.max(up,b.v);
            dn=Math.min(dn,b.v);
          }
        });
        if(up>mx)mx=up;
        if(dn<mn)mn=dn;
      });
      var kk=Math.max(ticks.length-1,1),ax=zqA(mn,mx,kk);
      if(shownAny){
        lo=ax.mn;
        hi=ax.mn+ax.st*kk;
      }else fresh=false;
    }
    var valueExtent=H?Wd:Ht,span=(hi-lo)||1;
    var keepValue=!anyHidden&&H===across0&&!m0&&(mode==='plain'||mode==='group'||mode==='stack'||mode==='stacks');
    function P(v){
      var q=(v-lo)/span*valueExtent;
      return H?L+q:T+Ht-q;
    }
    // The bands of the shown slots along the category axis.
    var m=vis.length,cs0=(H?Ht:Wd),c0=H?T:L,shownWidth=0;
    each(vis,function(q){
      shownWidth+=q.s.width;
    });
    var scale=mode==='icons'?Math.min(1,cs0/(shownWidth||1)):cs0/(shownWidth||1);
    // Icons keep the room drawn before the first of them.
    var at=mode==='icons'&&H===across0?c0+(slots[0].start-catStart)*scale:c0;
    each(vis,function(q){
      var w=mode==='share'||mode==='icons'?q.s.width*scale:cs0/(m||1);
      q.band=at;
      q.bandWidth=w;
      q.ratio=w/(q.s.width||1);
      at+=w;
    });
    var zero=P(0),placed=[];
    each(vis,function(q){
      var up=zero,dn=zero,g=q.b.length,bw=0,g0=0,stackAt={},piles={};
      // Side by side: each bar, or each stack, its own place in the group.
      if(mode==='stacks'){
        g=0;
        each(q.b,function(b){
          if(!(b.stack in stackAt))stackAt[b.stack]=g++;
        });
      }
      if((mode==='group'||mode==='stacks')&&g){
        bw=gap===null?cat(q.b[0].box).t*q.ratio:q.bandWidth*(1-gap)/g;
        g0=q.band+(q.bandWidth-g*bw)/2;
      }
      each(q.b,function(b,r){
        var drawn=cat(b.box),th,c;
        if(mode==='group'||mode==='stacks'){
          th=bw;
          c=g0+(mode==='stacks'?stackAt[b.stack]:r)*bw;
        }else if(gap!==null&&mode!=='icons'&&mode!=='share'){
          th=q.bandWidth*(1-gap);
          c=q.band+(q.bandWidth-th)/2;
        }else{
          // Never thinner than the pixel the renderer gives a bar at least.
          th=Math.max(Math.min(drawn.t*q.ratio,q.bandWidth),Math.min(drawn.t,1));
          c=q.band+(drawn.c-q.s.start)*q.ratio;
        }
        if(!b.line)c=Math.max(q.band,Math.min(c,q.band+q.bandWidth-th));
        // A bar thicker than its band (a pixel over many slots) stays inside
        // the plot.
        if(!b.line&&c+th>c0+cs0)c=Math.max(c0,c0+cs0-th);
        // The bar's value extent [a, a + len] (a nearer the axis start).
        var a,len,v=mode==='share'?b.share:b.v;
        if(mode==='icons'){
          var k=q.ratio,box=b.box;
          b.layIcons={band:q.band,scale:k};
          b.cat={c:q.band+(drawn.c-q.s.start)*k,t:drawn.t*k};
          b.val=H&&!across0?{a:L+k*(iconBase-box.y-box.h),l:k*box.h}:{a:box.y,l:box.h};
          placed.push(b);
          return;
        }
        if(mode==='steps'){
          var p0=P(b.lo),p1=P(b.hi);
          a=Math.min(p0,p1);
          len=Math.max(Math.abs(p1-p0),b.hi!==b.lo?1:0);
          b.startAt=H?(b.hi>=b.lo?a:a+len):(b.hi>=b.lo?a+len:a);
        }else{
          len=Math.abs(P(v)-zero);
          if(v!==0)len=Math.max(len,1);
          if(mode==='stacks'){
            var pile=piles[b.stack]||(piles[b.stack]={up:zero,dn:zero});
            up=pile.up;
            dn=pile.dn;
          }
          if(mode==='stack'||mode==='share'||mode==='stacks'){
            if(H){
              if(v>=0){
                a=up;
                up+=len;
              }else{
                dn-=len;
                a=dn;
              }
            }else{
              if(v>=0){
                up-=len;
                a=up;
              }else{
                a=dn;
                dn+=len;
              }
            }
          }else a=H?(v>=0?zero:zero-len):(v>=0?zero-len:zero);
          if(mode==='stacks'){
            pile.up=up;
            pile.dn=dn;
          }
        }
        // Along a value axis as drawn, a bar keeps its drawn extent (and no
        // write): only its place among the slots changes.
        if(keepValue&&!b.line){
          a=across0?b.box.x:b.box.y;
          len=across0?b.box.w:b.box.h;
        }
        b.cat={c:c,t:th};
        b.val={a:a,l:len};
        if(b.line){
          var mid=c+th/2,start=b.startAt!==undefined?b.startAt:(H?(v>=0?a:a+len):(v>=0?a+len:a)),end=start===a?a+len:a;
          set(b.el,H?{x1:start,x2:end,y1:mid,y2:mid}:{x1:mid,x2:mid,y1:start,y2:end});
        }else set(b.el,H?{x:a,y:c,width:len,height:th}:{x:c,y:a,width:th,height:len});
        placed.push(b);
      });
    });
    // Icon groups move as a whole (turned a quarter when laid across).
    each(placed,function(b){
      if(!b.layIcons)return;
      var q=b.layIcons,k=q.scale;
      if(H&&!across0)put(b.el,'transform','matrix(0,'+r2(k)+','+r2(-k)+',0,'+r2(L+k*iconBase)+','+r2(q.band-k*slots[b.s].start)+')');
      else put(b.el,'transform','translate('+r2(q.band-slots[b.s].start)+',0)');
    });
    // What follows a bar: across the bar's thickness in proportion, along
    // the value axis as alongValue() says; laid across, turned with it.
    each(followers,function(f){
      var b=f.bar,e=f.el,t=tag(e);
      if(!b.cat||hidden(b.el))return;
      var d=b.box,drawnC=across0?[d.y,d.y+d.h]:[d.x,d.x+d.w],drawnU=across0?[d.x,d.x+d.w]:[d.y,d.y+d.h];
      var newC=[b.cat.c,b.cat.c+b.cat.t],newU=[b.val.a,b.val.a+b.val.l];
      // Drawn across, the value axis runs left to right; upright, bottom to
      // top: the new extent is taken in the drawn sense, then turned.
      var turned=H!==across0;
      function mapC(p){
        return newC[0]+(drawnC[1]>drawnC[0]?(p-drawnC[0])/(drawnC[1]-drawnC[0]):0.5)*(newC[1]-newC[0]);
      }
      function mapU(p){
        if(!turned)return alongValue(p,drawnU[0],drawnU[1],newU[0],newU[1]);
        // Upright to across: a distance below the top is one left of the end.
        var u=alongValue(p,drawnU[0],drawnU[1],0,newU[1]-newU[0]);
        return newU[0]+(newU[1]-newU[0])-u;
      }
      function point(x,y){
        var c=across0?y:x,u=across0?x:y,nc=mapC(c),nu=mapU(u);
        return H?[nu,nc]:[nc,nu];
      }
      if(t==='rect'){
        var fb=boxOf(e),sameExtent=across0?(fb.x===d.x&&fb.w===d.w):(fb.y===d.y&&fb.h===d.h);
        var p0=point(fb.x,fb.y),p1=point(fb.x+fb.w,fb.y+fb.h);
        if(sameExtent){
          var cc=[mapC(across0?fb.y:fb.x),mapC(across0?fb.y+fb.h:fb.x+fb.w)];
          p0=H?[newU[0],cc[0]]:[cc[0],newU[0]];
          p1=H?[newU[1],cc[1]]:[cc[1],newU[1]];
        }
        set(e,{x:Math.min(p0[0],p1[0]),y:Math.min(p0[1],p1[1]),width:Math.abs(p1[0]-p0[0]),height:Math.abs(p1[1]-p0[1])});
      }else if(t==='line'){
        var a1=point(num(e,'x1'),num(e,'y1')),a2=point(num(e,'x2'),num(e,'y2'));
        set(e,{x1:a1[0],y1:a1[1],x2:a2[0],y2:a2[1]});
      }else if(t==='circle'){
        var c=point(num(e,'cx'),num(e,'cy'));
        set(e,{cx:c[0],cy:c[1]});
      }else if(t==='polygon'){
        var pts=[];
        each((attr(e,'points')||'').trim().split(/\s+/),function(pair){
          var xy=pair.split(',').map(Number);
          if(xy.length===2)pts.push(point(xy[0],xy[1]).map(r2).join(','));
        });
        put(e,'points',pts.join(' '));
      }else{
        // A text stays inside the plot along the value axis (a label beyond
        // a bar that ends at the plot's edge moves in over the bar's end);
        // an icon column's value stands above its column's box, as drawn.
        var p=point(num(e,'x'),num(e,'y'));
        if(H)p[0]=Math.max(L+2,Math.min(p[0],L+Wd-2));
        else if(mode!=='icons')p[1]=Math.max(T+8,Math.min(p[1],T+Ht-2));
        set(e,{x:p[0],y:p[1]});
        // A total's label shows its new amount; a step's share is counted
        // again on the total before it.
        if(e.hasAttribute('data-total')&&b.hi!==undefined)e.textContent=zqN(b.hi);
        if(e.hasAttribute('data-delta')&&b.lo!==undefined){
          var share=Math.abs(b.lo)>1e-9?b.v/Math.abs(b.lo)*100:null;
          if(share===null)e.style.display='none';
          else e.textContent=(share>=0?'\u2191 +':'\u2193 ')+zq2(Math.abs(share))+'%';
        }
      }
    });
    // A connector (data-link) from the last shown bar leads nowhere: it
    // hides while the layout differs from the first picture.
    var lastShown=null;
    each(vis,function(q){
      if(q.b.length)lastShown=q.b[q.b.length-1];
    });
    each(followers,function(f){
      if(f.el.hasAttribute('data-link')&&f.bar===lastShown)f.el.style.display='none';
    });
    // Category labels under (or beside) their slots; those of gone slots hide.
    var shownAt={};
    each(vis,function(q){
      shownAt[q.i]=q;
    });
    each(cats,function(c){
      var q=shownAt[c.s];
      if(!q){
        c.el.style.display='none';
        return;
      }
      unhide(c.el);
      var mid=q.band+q.bandWidth/2;
      if(H&&!across0)set(c.el,{x:L-8,y:mid+4+11*c.rank,'text-anchor':'end'});
      else if(H)set(c.el,{x:L+c.off,y:mid+c.d});
      else set(c.el,{x:mid+c.d*q.ratio,y:T+Ht+c.off});
    });
    // What spans several slots as drawn (a super-category's bracket and
    // name) holds only while the slots stand as drawn.
    var slotsAsDrawn=!order&&H===across0&&!m0&&vis.length===slots.length;
    each(spans,function(e){
      if(!slotsAsDrawn)e.style.display='none';
    });
    // The axis lines around the plot.
    each(axisLines,function(l){
      var isX=l.classList.contains('zq-ax-x');
      if(isX)set(l,{x1:L,x2:L+Wd,y1:T+Ht,y2:T+Ht});
      else set(l,{x1:L,x2:L,y1:T,y2:T+Ht});
    });
    // The value axis stays as drawn under a sort alone.
    if(!fresh&&H===across0&&!m0)return;
    var kk=Math.max(ticks.length-1,1),step=(hi-lo)/kk,largest=Math.max(Math.abs(lo),Math.abs(hi));
    function tickValue(i){
      var v=lo+i*step;
      return Math.abs(v)<step*1e-9?0:v;
    }
    each(ticks,function(t,i){
      var v=tickValue(i);
      if(fresh)t.textContent=zqT(v,largest,step,twoDecimals);
      if(H&&!across0)set(t,{x:P(v),y:T+Ht+16,'text-anchor':'middle'});
      else if(H)set(t,{x:P(v),y:num(t,'y')-(plotTop+plotHeight)+T+Ht});
      else set(t,{y:P(v)+tickOffset,x:num(t,'x')-plotLeft+L});
    });
    each(grid,function(g){
      if(g.i<0){
        g.el.style.display='none';
        return;
      }
      var q=P(tickValue(g.i));
      set(g.el,H?{x1:q,x2:q,y1:T,y2:T+Ht}:{x1:L,x2:L+Wd,y1:q,y2:q});
    });
    each(zeroLines,function(l){
      set(l,H?{x1:zero,x2:zero,y1:T,y2:T+Ht}:{x1:L,x2:L+Wd,y1:zero,y2:zero});
    });
  };
}
