// The shared page script, after `var data=<hover JSON>` and the number forms.
// Tooltip cards, the hit list with navigation, pinning, drag-select with the
// statistics panel, double-click focus, Escape, legend entries and the entry
// stagger. One page state (what is hidden, the slot order, the orientation,
// the bar gap, the margin, the corner radius) decides what is drawn: every
// interaction changes it and calls apply(), which lays the marks out again
// from it through the layout of the page's facts (the bar layout, the plot
// layout). Chart-method scripts reach it with a cancelable "zq-state" event
// on the SVG; the state is announced back as "zq-laid". Embedded without
// indentation and comment lines, its lines joined: every statement ends
// with ";" and no code line holds a comment. Never "</script" or "<!--".
// `D` (the document) and `tip` (the card element, when there is one) come
// first in the page, before the number forms.
if(!tip){
  tip=D.createElement('div');
  tip.id='zq-tip';
  D.body.appendChild(tip);
}
// The wrapper as built (its id back), kept for the export button: a saved
// page opens as it was built and its scripts run again.
// Its id is read from this script's opening (or, where the page's scripts
// were gathered into one, from the first script naming a wrapper that has
// already let its id go).
var built=wrap.cloneNode(true),cs=D.currentScript,wid=null;
each(cs?[cs].concat([].slice.call(D.scripts)):[],function(e,k){
  var r=/getElementById\('(zqp\d+)'\)/g,m,t=k?e.text:e.text.slice(0,200);
  while(!wid&&(m=r.exec(t)))if(!D.getElementById(m[1]))wid=m[1];
});
if(wid)built.id=wid;
wrap.zqBuilt=built;
var ov=wrap.querySelector('.zq-sel-ov'),panel=wrap.querySelector('.zq-cpanel');
var hits=[],pos=0,lastEv=null,drag=false,sx=0,sy=0,moved=false,pinned=false,focused=false,selOn=false,gen=0,pan=false;
// The viewBox before a selection or focus zoomed in (another script, such as
// the legend, may have widened the picture since the page opened).
var vb0=null;
function keepVB(){
  if(!focused&&!selOn)vb0=ga(svg,'viewBox');
}
// Facts a renderer states once for all its marks instead of on each: in
// the SVG's <metadata class="zq-facts">, a JSON object whose members are
// named by the attribute they stand for ("data-v", "data-lbl",
// "data-series", "data-slot"), each an array by card index (data-idx) or
// "idx" (the card index itself). A mark's own attribute comes first.
// Shared with the other page scripts as svg.zqFact.
var markFacts=null;
if(svg){
  var factsEl=svg.querySelector('metadata.zq-facts');
  if(factsEl)try{
    markFacts=JSON.parse(factsEl.textContent);
  }catch(_){
  }
  svg.zqFact=fact;
}
function fact(el,n){
  var v=ga(el,n);
  if(v!==null||!markFacts||!(n in markFacts))return v;
  var i=ga(el,'data-idx'),f=markFacts[n];
  if(i===null||el.closest('[data-legend]'))return null;
  if(f==='idx')return i;
  v=f[+i];
  return v===undefined||v===null?null:String(v);
}
// The state: hidden series (by data-series), hidden labels (by data-lbl),
// the slot order, the orientation (flip turns vertical bars across), the
// bar gap (a share of the slot, or null as drawn), the margin (px taken
// from each side of the plot) and the corner radius of the bars (a number,
// a text ending in "%" of the smaller side, or null as drawn).
var st={hs:{},hl:{},order:'',flip:false,gap:null,margin:0,radius:null};
// Short forms of what the script asks most.
function qa(s){
  return svg.querySelectorAll(s);
}
function ga(e,n){
  return e.getAttribute(n);
}
// The marks with a card index, found once the page has loaded (the scripts
// that add marks run before): a query over a picture of 10^5 elements costs
// more than what most interactions then do with them.
var allList=null;
function all(){
  if(allList)return allList;
  var l=svg?qa('[data-idx]'):[];
  if(D.readyState==='complete')allList=l;
  return l;
}
// A mark's card index, read once (it never changes).
function idxOf(e){
  var i=e.zqIx;
  return i===undefined?(e.zqIx=ga(e,'data-idx')):i;
}
function each(l,f){
  for(var k=0;k<l.length;k++)f(l[k],k);
}
function none(o){
  for(var k in o)return false;
  return true;
}
function unhide(e){
  e.style.display='';
  if(ga(e,'style')==='')e.removeAttribute('style');
}
// How many marks may move one by one: a fade, a shrink or an entry
// animation is work on every frame for each mark it moves, so past these
// counts marks change at once (the page's own styles animate no entry past
// MANY marks either).
var FEW=200,MANY=2500;
function stagger(l,ms){
  if(l.length>MANY)return;
  var d=Math.min(ms,1000/l.length);
  each(l,function(el,i){
    el.style.animationDelay=(i*d)+'ms';
  });
}
function esc(s){
  return String(s==null?'':s).replace(/&/g,'&amp;').replace(/</g,'&lt;');
}
function escA(s){
  return esc(s).replace(/"/g,'&quot;');
}
function fx(v){
  var n=parseFloat(v);
  return isFinite(n)?zqN(n):String(v);
}
function card(it){
  var h='';
  if(it.title)h+='<div class="zq-head">'+esc(it.title)+'</div>';
  var kv=it.kv||[];
  if(kv.length){
    h+='<div class="zq-body">';
    for(var k=0;k<kv.length;k++){
      var r=kv[k]||[];
      h+='<div class="zq-row"><span class="zq-key">'+esc(r[0])+'</span><span class="zq-val">'+esc(r[1])+'</span></div>';
    }
    h+='</div>';
  }
  if(it.image)h+='<img src="'+escA(it.image)+'" alt="" loading="eager">';
  if(it.video)h+='<video src="'+escA(it.video)+'" controls muted playsinline></video>';
  if(it.html)h+='<div class="zq-html">'+it.html+'</div>';
  return h;
}
// The card of index i: the page's hover item, else one made from the
// attributes of the mark that carries i.
function itemFor(i){
  if(data&&i>=0&&i<data.length&&data[i])return data[i];
  var el=svg?svg.querySelector('[data-idx="'+i+'"]'):null;
  if(!el)return null;
  var g=function(n){
    return fact(el,n);
  },has=function(n){
    return fact(el,n)!==null;
  },kv=[];
  if(has('data-x'))kv.push(['X',fx(g('data-x'))]);
  if(has('data-y'))kv.push(['Valeur',fx(g('data-y'))]);
  else if(has('data-v')){
    kv.push(['Valeur',fx(g('data-v'))]);
    if(g('data-r'))kv.push(['Ligne',g('data-r')]);
    if(g('data-c'))kv.push(['Colonne',g('data-c')]);
  }
  if(has('data-z'))kv.push(['Z',fx(g('data-z'))]);
  each(el.attributes,function(a){
    if(a.name.indexOf('data-kv-')===0)kv.push([a.name.slice(8),a.value]);
  });
  var t=g('data-lbl');
  if(!t)t=(has('data-v')&&has('data-r'))?(g('data-r')+' \u00d7 '+(g('data-c')||'')):'Point '+(i+1);
  return {title:t,kv:kv};
}
function hitAt(x,y){
  var out=[],els=D.elementsFromPoint(x,y);
  for(var k=0;k<els.length;k++){
    var e=els[k];
    if(e===tip||tip.contains(e))continue;
    var f=null,n=e;
    while(n&&n!==D.body&&n!==D.documentElement){
      if(!f&&n.hasAttribute&&n.hasAttribute('data-idx'))f=n;
      if(n===wrap)break;
      n=n.parentNode;
    }
    if(n===wrap&&f){
      var ix=parseInt(ga(f,'data-idx'),10);
      if(!isNaN(ix)&&out.indexOf(ix)<0)out.push(ix);
    }
  }
  return out;
}
function same(a,b){
  if(a.length!==b.length)return false;
  for(var k=0;k<a.length;k++)if(a[k]!==b[k])return false;
  return true;
}
// The card never stands between the pointer and the marks; a pinned one
// takes the pointer so that its buttons can be used.
function hide(){
  tip.classList.remove('zq-vis');
  tip.style.pointerEvents='none';
}
function place(e){
  if(!e)return;
  var w=tip.offsetWidth||220,h=tip.offsetHeight||60;
  var x=e.pageX+16,y=e.pageY-14,L=window.scrollX||0,T=window.scrollY||0;
  if(x+w>L+window.innerWidth-6)x=e.pageX-w-16;
  if(x<L+4)x=L+4;
  if(y<T+6)y=e.pageY+20;
  if(y+h>T+window.innerHeight-6)y=T+window.innerHeight-6-h;
  tip.style.left=x+'px';
  tip.style.top=y+'px';
}
function render(){
  if(!hits.length){
    hide();
    return;
  }
  var it=itemFor(hits[pos]),h=it?card(it):'';
  if(hits.length>1){
    h+='<div class="zq-nav"><span class="zq-nav-btn'+(pos===0?' zq-nav-dis':'')+'" data-d="-1">\u2039</span>'+'<span class="zq-nav-ctr">'+(pos+1)+' / '+hits.length+'</span>'+'<span class="zq-nav-btn'+(pos===hits.length-1?' zq-nav-dis':'')+'" data-d="1">\u203a</span></div>';
  }
  if(!h){
    hide();
    return;
  }
  tip.innerHTML=h;
  each(tip.querySelectorAll('.zq-nav-btn'),function(b){
    if(b.classList.contains('zq-nav-dis'))return;
    b.addEventListener('click',function(ev){
      var np=pos+parseInt(ga(b,'data-d'),10);
      if(np>=0&&np<hits.length){
        pos=np;
        render();
      }
      ev.stopPropagation();
    });
  });
  tip.style.pointerEvents=pinned?'auto':'none';
  tip.classList.add('zq-vis');
  place(lastEv);
}
function onUi(t){
  return (panel&&panel.contains(t))||tip.contains(t);
}
wrap.addEventListener('pointermove',function(e){
  lastEv=e;
  if(drag||pinned)return;
  var h=hitAt(e.clientX,e.clientY);
  if(!h.length){
    hits=[];
    hide();
    return;
  }
  if(same(h,hits)){
    place(e);
    return;
  }
  hits=h;
  pos=0;
  render();
});
wrap.addEventListener('pointerleave',function(e){
  if(pinned)return;
  var rt=e.relatedTarget;
  if(rt&&(rt===tip||tip.contains(rt)))return;
  hits=[];
  hide();
});
// Under a pan gesture (the zoom script marks the SVG) a plain drag pans and
// Shift + drag selects.
wrap.addEventListener('pointerdown',function(e){
  if(e.button!==0||onUi(e.target))return;
  drag=true;
  moved=false;
  sx=e.clientX;
  sy=e.clientY;
  pan=!!svg&&svg.hasAttribute('data-zq-pan')&&!e.shiftKey;
  if(ov)ov.setAttribute('style','display:none;position:absolute;pointer-events:none;border:2px solid #6366F1;background:rgba(99,102,241,.12);box-sizing:border-box;border-radius:3px;z-index:10');
  e.preventDefault();
});
D.addEventListener('pointermove',function(e){
  if(!drag)return;
  var dx=e.clientX-sx,dy=e.clientY-sy;
  if(!moved&&(Math.abs(dx)>=8||Math.abs(dy)>=8)){
    moved=true;
    pinned=false;
    hits=[];
    hide();
  }
  if(moved&&ov&&!pan){
    var r=wrap.getBoundingClientRect();
    ov.style.left=(Math.min(sx,e.clientX)-r.left)+'px';
    ov.style.top=(Math.min(sy,e.clientY)-r.top)+'px';
    ov.style.width=Math.abs(dx)+'px';
    ov.style.height=Math.abs(dy)+'px';
    ov.style.display='block';
  }
});
D.addEventListener('pointerup',function(e){
  if(!drag)return;
  drag=false;
  if(ov)ov.style.display='none';
  if(!moved){
    lastEv=e;
    var h=hitAt(e.clientX,e.clientY);
    if(h.length){
      hits=h;
      pos=0;
      pinned=true;
      render();
    }else{
      pinned=false;
      hits=[];
      hide();
    }
    return;
  }
  if(pan)return;
  var x0=Math.min(sx,e.clientX),x1=Math.max(sx,e.clientX),y0=Math.min(sy,e.clientY),y1=Math.max(sy,e.clientY);
  if(x1-x0<8&&y1-y0<8)return;
  selectRect(x0,y0,x1,y1);
});
function vbBase(){
  var s=vb0||(svg&&ga(svg,'viewBox'))||'0 0 800 500';
  var p=s.trim().split(/[\s,]+/).map(Number);
  if(p.length<4||p.some(isNaN))p=[0,0,800,500];
  return p;
}
// An element's box in the SVG's own units; `back` (the inverse of the
// SVG's screen matrix) may be given, when many boxes are read in a row, and
// with it `run` ({}), which keeps the matrix of the last parent: a mark
// with no transform of its own (no transform attribute, no inline style)
// under a group or the SVG has its parent's, so that siblings ask for it
// once. Only past MANY marks, where no entry animation moves them.
function boxOf(el,back,run){
  var b,m,p=el.parentNode,own=!run||ga(el,'transform')!==null||ga(el,'style')!==null;
  try{
    b=el.getBBox();
    if(!back){
      var s=svg.getScreenCTM();
      back=s&&s.inverse();
    }
    if(!own&&run.p===p)m=run.m;
    else{
      m=el.getScreenCTM();
      if(m&&back)m=back.multiply(m);
      if(run){
        run.p=!own&&(p===svg||(p&&p.tagName==='g'))?p:null;
        run.m=m;
      }
    }
  }catch(_){
    return null;
  }
  if(!b||!m||!back)return null;
  var x0=b.x,y0=b.y,x1=b.x+b.width,y1=b.y+b.height;
  var xs=[m.a*x0+m.c*y0,m.a*x1+m.c*y0,m.a*x0+m.c*y1,m.a*x1+m.c*y1];
  var ys=[m.b*x0+m.d*y0,m.b*x1+m.d*y0,m.b*x0+m.d*y1,m.b*x1+m.d*y1];
  var x=Math.min(xs[0],xs[1],xs[2],xs[3]),y=Math.min(ys[0],ys[1],ys[2],ys[3]);
  return {x:x+m.e,y:y+m.f,w:Math.max(xs[0],xs[1],xs[2],xs[3])-x,h:Math.max(ys[0],ys[1],ys[2],ys[3])-y};
}
function setVB(x,y,w,h,tr){
  svg.style.transition=tr;
  svg.setAttribute('viewBox',x+' '+y+' '+w+' '+h);
}
// Hidden marks take no part in a selection and stay hidden through it.
function selectRect(x0,y0,x1,y1){
  if(!svg)return;
  var c=svg.getScreenCTM();
  if(!c)return;
  var inv=c.inverse();
  var p0=svg.createSVGPoint();
  p0.x=x0;
  p0.y=y0;
  p0=p0.matrixTransform(inv);
  var p1=svg.createSVGPoint();
  p1.x=x1;
  p1.y=y1;
  p1=p1.matrixTransform(inv);
  var lx=Math.min(p0.x,p1.x),hx=Math.max(p0.x,p1.x),ly=Math.min(p0.y,p1.y),hy=Math.max(p0.y,p1.y);
  // Every box is read before anything is written: one layout for all.
  var sel=[],uns=[],bs=[],l=all(),run=l.length>MANY?{}:null;
  each(l,function(el){
    var b=hidden(el)?null:boxOf(el,inv,run);
    if(b){
      var cx=b.x+b.w/2,cy=b.y+b.h/2;
      if(cx>=lx&&cx<=hx&&cy>=ly&&cy<=hy){
        sel.push(el);
        bs.push(b);
        return;
      }
    }
    uns.push(el);
  });
  if(!sel.length)return;
  keepVB();
  var g=++gen;
  selOn=true;
  each(sel,function(el){
    el.style.stroke='#6366F1';
    el.style.strokeWidth='2.5';
    el.style.opacity='';
    el.style.transform='';
  });
  // The others shrink away where they are few, else leave at once.
  var shrink=uns.length<=FEW;
  each(uns,function(el){
    if(!shrink){
      el.style.display='none';
      return;
    }
    el.style.transformBox='fill-box';
    el.style.transformOrigin='center';
    el.style.transition='transform .28s cubic-bezier(.4,0,.2,1),opacity .28s cubic-bezier(.4,0,.2,1)';
    el.style.transform='scale(0,0)';
    el.style.opacity='0';
  });
  if(shrink&&uns.length)setTimeout(function(){
    if(g===gen)each(uns,function(el){
      el.style.display='none';
    });
  },300);
  var mnx=Infinity,mny=Infinity,mxx=-Infinity,mxy=-Infinity;
  each(bs,function(b){
    mnx=Math.min(mnx,b.x);
    mny=Math.min(mny,b.y);
    mxx=Math.max(mxx,b.x+b.w);
    mxy=Math.max(mxy,b.y+b.h);
  });
  var v=vbBase(),vx=v[0],vy=v[1],vw=v[2],vh=v[3];
  var axL=mnx-vx,axT=mny-vy,axR=vx+vw-mxx,axB=vy+vh-mxy,sw=(mxx-mnx)||1,sh=(mxy-mny)||1;
  var pl=Math.max(0.12*sw,axL>0?0.7*axL:0.12*sw),pr=Math.max(0.08*sw,axR>0?0.5*axR:0.08*sw);
  var pt=Math.max(0.12*sh,axT>0?0.7*axT:0.12*sh),pb=Math.max(0.20*sh,axB>0?0.8*axB:0.20*sh);
  var nx=mnx-pl,ny=mny-pt;
  setVB(nx,ny,mxx+pr-nx,mxy+pb-ny,'all 0.5s cubic-bezier(.4,0,.2,1)');
  stats(sel);
}
function ms(a){
  var m=0,s=0;
  each(a,function(x){
    m+=x;
  });
  m/=a.length;
  each(a,function(x){
    s+=(x-m)*(x-m);
  });
  return [m,Math.sqrt(s/a.length)];
}
function stats(sel){
  if(!panel)return;
  var xs=[],ys=[];
  each(sel,function(el){
    var x=parseFloat(ga(el,'data-x')),y=parseFloat(ga(el,'data-y'));
    if(isFinite(x)&&isFinite(y)){
      xs.push(x);
      ys.push(y);
    }
  });
  var h='<span style="color:#6366F1;font-weight:700">'+sel.length+' pts</span>';
  if(xs.length){
    var a=ms(xs),b=ms(ys);
    h+=' \u00b7 X\u0304 <b>'+zqN(a[0])+'</b> \u00b1'+zqN(a[1])+' \u00b7 Y\u0304 <b>'+zqN(b[0])+'</b> \u00b1'+zqN(b[1]);
  }
  h+='<span class="zq-cls-x">\u2715</span>';
  panel.innerHTML=h;
  panel.style.display='block';
  panel.querySelector('.zq-cls-x').addEventListener('click',function(ev){
    ev.stopPropagation();
    clearSel();
  });
}
function restoreVB(){
  if(!svg)return;
  svg.style.transition='all 0.45s cubic-bezier(.4,0,.2,1)';
  if(vb0)svg.setAttribute('viewBox',vb0);
  else svg.removeAttribute('viewBox');
  setTimeout(function(){
    svg.style.transition='';
    if(ga(svg,'style')==='')svg.removeAttribute('style');
  },500);
}
function replay(){
  var l=all();
  if(l.length>MANY)return;
  each(l,function(el){
    el.style.animation='none';
    el.style.filter='';
  });
  void wrap.offsetWidth;
  each(l,function(el){
    el.style.animation='';
  });
  // The entry's own delays, so that the marks come back as they first came.
  stagger(l,18);
}
// Closing the selection or leaving the focus ends that gesture only: the
// state (hidden series, order) is laid out again as it stands.
var focusStyles=['opacity','display','transform','transition','filter'];
var selectionStyles=focusStyles.concat(['stroke','strokeWidth','transformBox','transformOrigin']);
// The CSS names of a gesture's styles (a transition's longhands under
// "transition-"): a style attribute that holds nothing else goes at once,
// instead of property by property, each a style change of its own.
function cssNames(styles){
  var o={};
  each(styles,function(n){
    o[n.replace(/[A-Z]/g,function(c){
      return '-'+c.toLowerCase();
    })]=1;
  });
  return o;
}
function gestureOnly(el,names){
  var s=el.style;
  for(var k=0;k<s.length;k++){
    var n=s[k];
    if(!names[n]&&!(names.transition&&n.indexOf('transition-')===0))return false;
  }
  return true;
}
function endGesture(styles){
  restoreVB();
  var names=cssNames(styles);
  // A mark without a style attribute has none of these to clear.
  each(all(),function(el){
    if(ga(el,'style')===null)return;
    if(gestureOnly(el,names)){
      el.removeAttribute('style');
      return;
    }
    for(var k=0;k<styles.length;k++)el.style[styles[k]]='';
    if(ga(el,'style')==='')el.removeAttribute('style');
  });
  replay();
  shown=-1;
  apply();
}
function clearSel(){
  gen++;
  selOn=false;
  if(panel)panel.style.display='none';
  endGesture(selectionStyles);
}
function unfocus(){
  focused=false;
  gen++;
  endGesture(focusStyles);
}
if(svg)svg.addEventListener('dblclick',function(e){
  if(focused){
    unfocus();
    return;
  }
  var n=e.target,f=null;
  while(n&&n!==svg){
    if(n.hasAttribute&&n.hasAttribute('data-idx')){
      f=n;
      break;
    }
    n=n.parentNode;
  }
  if(!f||hidden(f))return;
  var b=boxOf(f);
  if(!b)return;
  e.stopPropagation();
  keepVB();
  focused=true;
  gen++;
  var ix=idxOf(f),pad=Math.max(b.w,b.h)*1.5+30;
  each(all(),function(el){
    if(idxOf(el)===ix&&!hidden(el)){
      el.style.display='';
      el.style.opacity='1';
      el.style.filter='drop-shadow(0 0 6px rgba(99,102,241,.45))';
    }else el.style.display='none';
  });
  var v=vbBase();
  setVB(Math.max(v[0],b.x-pad),Math.max(v[1],b.y-pad),Math.min(v[2],b.w+2*pad),Math.min(v[3],b.h+2*pad),'all 0.5s cubic-bezier(.4,0,.2,1)');
});
D.addEventListener('keydown',function(e){
  if(e.key!=='Escape')return;
  if(focused)unfocus();
  if(pinned){
    pinned=false;
    hits=[];
    hide();
  }
});
// A mark of the picture (not a legend entry nor inside one) and whether the
// state hides it. A follower (data-of: a value label, a bar's highlight)
// goes with the mark whose data-idx it names.
function isMark(el){
  return !el.closest('[data-legend],.zq-leg-grp');
}
// The first mark of each card index, found once (an index stays with its
// mark).
var byIdx=null;
function markOf(i){
  if(!byIdx){
    byIdx={};
    each(all(),function(e){
      var k=ga(e,'data-idx');
      if(!(k in byIdx))byIdx[k]=e;
    });
  }
  return byIdx[i]||null;
}
function followed(el){
  if(el.zqOf===undefined){
    var of=ga(el,'data-of');
    el.zqOf=of===null?null:markOf(of);
  }
  return el.zqOf;
}
// A mark's series and label, read once (they never change).
function hidden(el){
  var m=followed(el);
  if(m&&m!==el)return hidden(m);
  var k=el.zqKeys||(el.zqKeys=[fact(el,'data-series'),fact(el,'data-lbl')]);
  return (k[0]!==null&&st.hs[k[0]]===1)||(k[1]!==null&&st.hl[k[1]]===1);
}
// The legend entries the page was drawn with, found once.
var legendList=null;
function legends(){
  return legendList||(legendList=qa('[data-legend]'));
}
// The marks, gathered once the page has loaded (the scripts that add marks,
// such as value labels, run before).
var markList=null;
function marks(){
  if(markList)return markList;
  var o=[];
  if(svg)each(qa(markFacts?'[data-idx],[data-series],[data-lbl],[data-of]':'[data-series],[data-lbl],[data-of]'),function(el){
    if(isMark(el))o.push(el);
  });
  if(D.readyState!=='loading')markList=o;
  return o;
}
// The layout of the page's facts (the bar layout, the plot layout or the
// pie layout, set by its script when the page carries one).
var layout=null;
// Set by the layout's script: prepare() makes the layout (it keeps what was
// drawn), layout() lays the picture out from the state.
var prepare=function(){};
// What an interaction reads of the marks (the layout's drawn picture, the
// marks, their keys and followers) is gathered once the page is idle after
// loading, so that the first interaction does not pay for it.
function gather(){
  if(focused||selOn)return;
  prepare();
  each(marks(),hidden);
}
if(svg)window.addEventListener('load',function(){
  if(window.requestIdleCallback)requestIdleCallback(gather,{timeout:300});
  else setTimeout(gather,1);
});
// Marks shown or hidden as the state says: a hidden one fades out and is
// then taken out of the picture (at once where many go), a shown one comes
// back as drawn. What each mark needs is read first, in one pass, and then
// written: a style read after a write would make the browser work out the
// whole document's styles again, once a mark.
function showMarks(){
  var going=[],coming=[];
  each(marks(),function(m){
    // The style attribute first: most marks have none, and reading it is
    // cheaper than asking for the element's style.
    var out=ga(m,'style')!==null&&m.style.display==='none';
    if(hidden(m)){
      if(!out&&!m.zqFade)going.push(m);
    }else if(m.zqFade||out)coming.push(m);
  });
  var fade=going.length<=FEW&&going.length>0&&!!going[0].animate;
  var from=fade?going.map(function(m){
    return getComputedStyle(m).opacity;
  }):null;
  each(coming,function(m){
    var a=m.zqFade;
    m.zqFade=null;
    if(a)a.cancel();
    unhide(m);
  });
  each(going,function(m,k){
    if(!fade){
      m.style.display='none';
      return;
    }
    var a=m.animate([{opacity:from[k]},{opacity:0}],{duration:250});
    m.zqFade=a;
    a.onfinish=function(){
      if(m.zqFade!==a)return;
      m.zqFade=null;
      if(hidden(m))m.style.display='none';
    };
  });
  // Without a bar layout, a hidden category takes its axis label along.
  if(svg&&!layout)each(qa('.zq-xt,.zq-yt'),function(t){
    var h=st.hl[t.textContent.trim()]===1;
    if(h){
      t.style.display='none';
      t.zqHid=1;
    }else if(t.zqHid){
      t.zqHid=0;
      unhide(t);
    }
  });
  if(svg)each(legends(),function(lg){
    var h=st.hs[ga(lg,'data-series')]===1;
    if(h){
      lg.style.opacity='0.3';
      lg.setAttribute('data-hidden','1');
    }else{
      lg.style.opacity='';
      lg.removeAttribute('data-hidden');
    }
  });
}
// The corner radius of the bars (after every layout, since a share of the
// smaller side follows the bar's size).
var drawnRadius=null;
function applyRadius(){
  if(st.radius===null)return;
  var bars=qa('rect[data-idx]');
  if(!drawnRadius){
    drawnRadius=[];
    each(bars,function(b){
      drawnRadius.push([b,ga(b,'rx'),ga(b,'ry')]);
    });
  }
  var r=st.radius,share=typeof r==='string'&&r.slice(-1)==='%'?parseFloat(r)/100:null;
  each(bars,function(b){
    var rad=share===null?r:Math.min(parseFloat(ga(b,'width'))||0,parseFloat(ga(b,'height'))||0)*share;
    b.setAttribute('rx',rad);
    b.setAttribute('ry',rad);
  });
}
// The state lays out once the page has loaded, so that what later scripts
// did at load (value labels, a legend) is part of the first picture.
var waiting=false;
function apply(){
  if(!svg)return;
  if(D.readyState==='loading'){
    if(!waiting){
      waiting=true;
      D.addEventListener('DOMContentLoaded',function(){
        waiting=false;
        apply();
      });
    }
    return;
  }
  prepare();
  // What is hidden is shown again only when it may have changed (a sort or
  // a flip leaves it as it stands).
  if(!focused&&!selOn&&shown!==hiddenGen){
    showMarks();
    shown=hiddenGen;
  }
  if(layout)layout();
  applyRadius();
  svg.dispatchEvent(new CustomEvent('zq-laid',{detail:{hs:st.hs,hl:st.hl}}));
}
function toggle(o,k){
  if(o[k]===1)delete o[k];
  else o[k]=1;
}
// {series: s} or {label: l} toggles what is hidden, {show: 1} shows all,
// {order: word} sorts the slots, {flip: 1} lays vertical bars across,
// {gap: share}, {margin: px} and {radius: r} set the bars' gap, the margin
// and the corner radius.
// Counts the changes of what the state hides; `shown` is the count that
// the marks show (-1: not known, as after a gesture).
var hiddenGen=0,shown=-1;
function setState(p){
  if('series' in p)toggle(st.hs,String(p.series));
  if('label' in p)toggle(st.hl,String(p.label));
  if(p.show){
    st.hs={};
    st.hl={};
  }
  if('series' in p||'label' in p||p.show)hiddenGen++;
  if('order' in p)st.order=String(p.order);
  if(p.flip)st.flip=true;
  if('gap' in p)st.gap=Math.min(0.95,Math.max(0,Number(p.gap)||0));
  if('margin' in p)st.margin=Math.max(0,Number(p.margin)||0);
  if('radius' in p)st.radius=p.radius;
  apply();
}
if(svg){
  svg.addEventListener('zq-state',function(e){
    if(!e.detail)return;
    e.preventDefault();
    setState(e.detail);
  });
  each(qa('[data-legend]'),function(lg){
    lg.style.cursor='pointer';
    var s=ga(lg,'data-series');
    function toggleSeries(){
      if(s!==null)setState({series:s});
    }
    lg.addEventListener('click',toggleSeries);
    // A button for the keyboard too, pressed while its series shows.
    zqButton(lg,toggleSeries,zqTextInk);
    lg.setAttribute('aria-pressed',true);
  });
  svg.addEventListener('zq-laid',function(){
    each(legends(),function(lg){
      lg.setAttribute('aria-pressed',st.hs[ga(lg,'data-series')]!==1);
    });
  });
}
stagger(all(),18);
