// The in-picture legend of Chart.legend() and of pages built with a legend
// position: drawn once per page beside the plot at window.__zq_legend_pos__,
// unless the page's writer drew it (then only its entries are wired).
// An entry asks the page state to hide or show its series (or category);
// the shared page script lays the picture out again and tells the entries
// what is hidden. On a page without that script an entry only hides and
// shows its marks. Entry texts take the ink that reads on the picture's own
// background.
if(window.__zqleg__)return;window.__zqleg__=1;var pos=window.__zq_legend_pos__||'right';
var svg=document.querySelector('svg');if(!svg)return;var NS='http://www.w3.org/2000/svg';
// A mark's label and series: its own attributes, else the page's facts.
var fact=svg.zqFact||function(e,n){return e.getAttribute(n);};
var p=(svg.getAttribute('data-zq')||'').split(',').map(Number),d=[50,36,700,360];
for(var i=0;i<4;i++)if(!p[i])p[i]=d[i];var pL=p[0],pT=p[1];
// Marks glide to their new places where they are few; past a few hundred
// every re-layout would animate each of them on every frame, so they move
// at once.
var T='.35s cubic-bezier(.22,1,.36,1)';var st=document.createElementNS(NS,'style');
var glide=svg.querySelectorAll('[data-idx]').length<=500;
st.textContent=(glide?'svg rect[data-idx],svg circle[data-idx],svg line[data-idx],svg path[data-idx]{transition:x '+T+',y '+T+',width '+T+',height '+T+',cx '+T+',cy '+T+',opacity .25s ease}svg .zq-xt,svg .zq-yt,svg .zq-gl{transition:x '+T+',y '+T+',x1 '+T+',x2 '+T+',y1 '+T+',y2 '+T+',opacity .25s ease}':'')+'g[data-leg-se]{transition:opacity .2s ease}svg [data-idx][style*="display: none"]{opacity:0}';
svg.insertBefore(st,svg.firstChild);
var items=[],drawn=svg.querySelector('g.zq-leg-grp'),box=drawn,lg=drawn?[]:svg.querySelectorAll('g[data-legend]');
// A legend the writer drew (a builder's chart): its entries are wired as
// they stand.
if(drawn)drawn.querySelectorAll('g[data-leg-se]').forEach(function(e){items.push({key:e.getAttribute('data-leg-se'),s:e.getAttribute('data-leg-by')==='label'?0:1,el:e});});
else if(lg.length){lg.forEach(function(g){var t=g.querySelector('text'),r=g.querySelector('rect');
items.push({l:t?t.textContent:'',c:(r&&r.getAttribute('fill'))||'#888',k:g.getAttribute('data-series'),s:1});g.style.display='none';});}
else{var seen=Object.create(null);svg.querySelectorAll('[data-idx]').forEach(function(e){var l=fact(e,'data-lbl');
if(!l||seen[l])return;seen[l]=1;items.push({l:l,c:e.getAttribute('fill')||e.getAttribute('stroke')||'#888',k:l,s:0});});}
if(!items.length)return;
// The entry texts take the page's grey where it reads on the drawn
// background, else a light grey.
var ink=zqInk('#374151','#e5e7eb',zqBg(svg));
if(!drawn){
var w=parseFloat(svg.getAttribute('width'))||900,h=parseFloat(svg.getAttribute('height'))||480;
var IH=22,GAP=10,PAD=10,SW=10,horiz=pos==='top'||pos==='bottom',ew=0;
if(!horiz){ew=70;items.forEach(function(it){ew=Math.max(ew,it.l.length*8+SW+PAD+24);});}
var grp=document.createElementNS(NS,'g');Array.prototype.slice.call(svg.childNodes).forEach(function(c){if(c!==st)grp.appendChild(c);});svg.appendChild(grp);
if(pos==='top')grp.setAttribute('transform','translate(0,42)');else if(pos==='left')grp.setAttribute('transform','translate('+ew+',0)');
if(horiz){svg.setAttribute('height',h+42);svg.setAttribute('viewBox','0 0 '+w+' '+(h+42));}else{svg.setAttribute('width',w+ew);svg.setAttribute('viewBox','0 0 '+(w+ew)+' '+h);}
box=document.createElementNS(NS,'g');box.setAttribute('class','zq-leg-grp');
var x=horiz?pL:(pos==='left'?PAD:w+PAD),y=pos==='top'?PAD+IH/2+4:(pos==='bottom'?h+42-PAD-IH/2:pT+IH);
items.forEach(function(it){var e=document.createElementNS(NS,'g');it.key=(it.k!==null&&it.k!==undefined)?String(it.k):it.l;
e.setAttribute('data-leg-se',it.key);e.style.cursor='pointer';
var r=document.createElementNS(NS,'rect');r.setAttribute('x',x);r.setAttribute('y',y-SW/2);r.setAttribute('width',SW);r.setAttribute('height',SW);r.setAttribute('rx','2');r.setAttribute('fill',it.c);r.setAttribute('class','zq-leg-sw');
var t=document.createElementNS(NS,'text');t.setAttribute('x',x+SW+4);t.setAttribute('y',y+4);t.setAttribute('font-family','-apple-system,Arial,sans-serif');t.setAttribute('font-size','11');t.setAttribute('fill',ink);t.setAttribute('class','zq-leg-tx');t.textContent=it.l;
e.appendChild(r);e.appendChild(t);box.appendChild(e);it.el=e;if(horiz)x+=SW+4+it.l.length*8+GAP;else y+=IH+GAP;});
}
// An entry reads as pressed while what it names is shown. Only an entry
// whose state changed is written: a legend of thousands of entries is told
// after every re-layout.
function shown(it,hide){
  hide=!!hide;
  if(it.hide===hide)return;
  it.hide=hide;
  it.el.style.opacity=hide?'0.35':'';
  it.el.setAttribute('aria-pressed',hide?'false':'true');
}
svg.addEventListener('zq-laid',function(ev){var q=ev.detail||{};items.forEach(function(it){var o=it.s?q.hs:q.hl;shown(it,o&&o[it.key]===1);});});
var hid=Object.create(null);
function toggleEntry(it){var k=it.key,det=it.s?{series:k}:{label:k};
if(!svg.dispatchEvent(new CustomEvent('zq-state',{detail:det,cancelable:true})))return;
var hide=!hid[k];hid[k]=hide;shown(it,hide);
svg.querySelectorAll('[data-idx],[data-lbl],[data-series]').forEach(function(e){if(e.closest('.zq-leg-grp,[data-legend]'))return;
if(fact(e,it.s?'data-series':'data-lbl')===k)e.style.display=hide?'none':'';});}
// A click, Enter and Space toggle an entry alike; its focus ring takes the
// entries' ink (a drawn entry's own text ink).
var ring=drawn?zqTextInk:function(){return ink;};
items.forEach(function(it){var act=function(){toggleEntry(it);};it.el.addEventListener('click',act);
zqButton(it.el,act,ring);shown(it,false);});
if(!drawn)svg.appendChild(box);
