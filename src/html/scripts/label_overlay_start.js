// Chart.show_labels(): the chips lie over the chart container, else over
// the picture's own wrapper; a chip asks the page state to hide or show its
// series (or category), and hides the marks itself where no page script
// answers. "Show all" brings every chip back. Chips and "Show all" are
// buttons for the keyboard too: a chip that hides hands its focus to "Show
// all", and "Show all" to the first chip.
function start(){
  var s0=document.querySelector('svg');
  var host=document.querySelector('.chart-container')||document.querySelector('.c3w')||(s0&&s0.parentElement);
  if(!host)return;
  if(getComputedStyle(host).position==='static')host.style.position='relative';
  var svg=host.querySelector('svg');
  var items;
  if(FRC){
    var cs=glColors(svg);
    items=FRC.map(function(f,i){
      return{l:f.l,c:f.c||(cs.length?cs[i%cs.length]:''),s:f.s};
    });
  }else{
    items=svg?gl2d(svg):gl3d();
    if(items.length<2&&svg){
      var c=glCat(svg);
      if(c.length>=2)items=c;
    }
  }
  if(!items.length)return;
  // A focus ring lies on the picture around the chip: the chips' own light
  // text where that reads on the picture's background, else a dark grey.
  var ringInk=zqInk('#f1f5f9','#1f2937',zqBg(svg||host));
  function ring(){
    return ringInk;
  }
  var ov=document.createElement('div');
  ov.setAttribute('class','zq-lbl-ov');
  ov.setAttribute('style','position:absolute;z-index:200;display:flex;gap:6px;padding:6px 10px;pointer-events:auto;align-items:center;'+((POS==='top'||POS==='bottom')?'flex-direction:row;flex-wrap:wrap;justify-content:center;':'flex-direction:column;'));
  if(POS==='top'){
    ov.style.top='4px';
    ov.style.left='50%';
    ov.style.transform='translateX(-50%)';
  }else if(POS==='bottom'){
    ov.style.bottom='4px';
    ov.style.left='50%';
    ov.style.transform='translateX(-50%)';
  }else if(POS==='left'){
    ov.style.left='4px';
    ov.style.top='50%';
    ov.style.transform='translateY(-50%)';
  }else{
    ov.style.right='4px';
    ov.style.top='50%';
    ov.style.transform='translateY(-50%)';
  }
  var hidden=[];
  var rs=document.createElement('span');
  rs.textContent='\u21ba';
  rs.title='Show all';
  rs.setAttribute('aria-label','Show all');
  rs.setAttribute('style','display:none;width:22px;height:22px;border-radius:50%;background:rgba(0,0,0,.6);color:#f1f5f9;font-size:13px;cursor:pointer;border:1px solid rgba(255,255,255,.2);align-items:center;justify-content:center;flex-shrink:0;backdrop-filter:blur(4px);');
  function sel(it){
    if(!svg)return[];
    if(it.s!==null&&it.s!==undefined&&it.s!==''){
      var s=String(it.s);
      return Array.prototype.filter.call(svg.querySelectorAll('[data-series],[data-idx]'),function(e){
        return glFact(svg,e,'data-series')===s&&!e.hasAttribute('data-legend');
      });
    }
    if(it.i!==null&&it.i!==undefined){
      var x=String(it.i);
      return Array.prototype.filter.call(svg.querySelectorAll('[data-idx]'),function(e){
        return e.getAttribute('data-idx')===x;
      });
    }
    return[];
  }
  function ask(it){
    var d=it.s!==null&&it.s!==undefined&&it.s!==''?{series:String(it.s)}:it.i!==null&&it.i!==undefined?{label:it.l}:null;
    return!svg||!d||svg.dispatchEvent(new CustomEvent('zq-state',{detail:d,cancelable:true}));
  }
  items.forEach(function(it){
    var ch=document.createElement('span');
    ch.setAttribute('style','display:inline-flex;align-items:center;gap:5px;padding:3px 10px;border-radius:999px;font-size:11px;font-weight:600;cursor:pointer;user-select:none;transition:opacity .2s;background:rgba(0,0,0,.55);color:#f1f5f9;border:1px solid rgba(255,255,255,.15);backdrop-filter:blur(4px);white-space:nowrap;');
    if(it.c){
      var d=document.createElement('span');
      d.setAttribute('style','width:8px;height:8px;border-radius:50%;flex-shrink:0;background:'+it.c+';');
      ch.appendChild(d);
    }
    ch.appendChild(document.createTextNode(it.l));
    function hideChip(){
      ch.style.opacity='0';
      setTimeout(function(){
        ch.style.display='none';
      },200);
      hidden.push({ch:ch,it:it});
      rs.style.display='inline-flex';
      if(ask(it))sel(it).forEach(function(e){
        e.style.display='none';
      });
      if(document.activeElement===ch)rs.focus();
    }
    ch.addEventListener('click',hideChip);
    zqButton(ch,hideChip,ring);
    ov.appendChild(ch);
  });
  function showAll(){
    var back=hidden.length?hidden[0].ch:null;
    hidden.forEach(function(h){
      h.ch.style.display='inline-flex';
      setTimeout(function(){
        h.ch.style.opacity='1';
      },10);
      if(ask(h.it))sel(h.it).forEach(function(e){
        e.style.display='';
      });
    });
    hidden=[];
    if(back&&document.activeElement===rs)back.focus();
    rs.style.display='none';
  }
  rs.addEventListener('click',showAll);
  zqButton(rs,showAll,ring);
  ov.appendChild(rs);
  host.appendChild(ov);
}
if(document.readyState==='loading')document.addEventListener('DOMContentLoaded',start);
else start();
