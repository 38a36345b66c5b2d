// Chart.export_button(): a download button that saves the page as it was
// built: every chart wrapper goes back to the copy its page script kept at
// start (hover data, legend and method scripts run again when the saved
// page opens), and what the scripts added outside the wrappers (card,
// button, help line, label chips) is left out. The button is named for what
// it does (the glyph is only its picture) and, at rest as under the pointer,
// stands out from what is drawn behind it by 3:1: the page's indigo where
// that reads there, else a dark or a light indigo. Its body sits inside a
// function with the ink picker's declarations (see page_scripts.cpp).
  if(window.__zqe__)return;
  window.__zqe__=1;
  var host=document.querySelector('.chart-container')||document.querySelector('.c3w')||document.body;
  if(!host)return;
  if(getComputedStyle(host).position==='static')host.style.position='relative';
  // What is drawn where the button will sit, the host's top right corner
  // (nothing is laid out in a hidden frame: then the host's background).
  var hb=host.getBoundingClientRect(),under=document.elementFromPoint(hb.right-24,hb.top+24);
  var behind=zqBg(under&&host.contains(under)?under:host);
  var fill=zqInk('#6366f1',zqInk('#1e1b4b','#e0e7ff',behind),behind);
  var b=document.createElement('button');
  b.className='zq-exp';
  b.type='button';
  b.title='Download chart';
  b.setAttribute('aria-label','Download chart');
  var glyph=document.createElement('span');
  glyph.setAttribute('aria-hidden','true');
  glyph.textContent='\u2b07';
  b.appendChild(glyph);
  b.setAttribute('style','position:absolute;top:8px;right:8px;z-index:300;background:'+fill+';color:'+(fill==='#e0e7ff'?'#1e1b4b':'#fff')+';border:none;border-radius:6px;width:32px;height:32px;font-size:16px;cursor:pointer;transition:filter .2s;outline-color:'+fill+';outline-offset:2px');
  var ring=document.createElement('style');
  ring.className='zq-exp';
  ring.textContent='.zq-exp:focus-visible{outline-style:solid;outline-width:2px}';
  (document.head||document.documentElement).appendChild(ring);
  b.addEventListener('mouseenter',function(){
    b.style.filter='brightness(1.15)';
  });
  b.addEventListener('mouseleave',function(){
    b.style.filter='';
  });
  function built(){
    var ws=Array.prototype.filter.call(document.querySelectorAll('div'),function(d){
      return d.zqBuilt;
    });
    ws.forEach(function(d,k){
      d.setAttribute('data-zq-x',k);
    });
    var r=document.documentElement.cloneNode(true);
    ws.forEach(function(d,k){
      d.removeAttribute('data-zq-x');
      var c=r.querySelector('[data-zq-x="'+k+'"]');
      if(c)c.replaceWith(d.zqBuilt.cloneNode(true));
    });
    r.querySelectorAll('#zq-tip,#zq-ring,.zq-exp,.zq-help,.zq-lbl-ov,.zq-cross').forEach(function(e){
      e.remove();
    });
    return r.outerHTML;
  }
  b.addEventListener('click',function(e){
    e.preventDefault();
    e.stopPropagation();
    var html=built();
    try{
      var blob=new Blob(['<!DOCTYPE html>\n'+html],{type:'text/html;charset=utf-8'});
      var u=URL.createObjectURL(blob);
      var a=document.createElement('a');
      a.href=u;
      a.download='chart.html';
      a.rel='noopener';
      a.style.display='none';
      document.body.appendChild(a);
      a.click();
      setTimeout(function(){
        a.remove();
        URL.revokeObjectURL(u);
      },100);
    }catch(x){
      try{
        var w=window.open('');
        w.document.write(html);
        w.document.close();
      }catch(y){
      }
    }
  });
  host.appendChild(b);
