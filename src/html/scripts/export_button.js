// Chart.export_button(): a download button that saves the page as it was
// built: every chart wrapper goes back to the copy its page script kept at
// start (hover data, legend and method scripts run again when the saved
// page opens), and what the scripts added outside the wrappers (card,
// button, help line, label chips) is left out.
(function(){
  if(window.__zqe__)return;
  window.__zqe__=1;
  var host=document.querySelector('.chart-container')||document.querySelector('.c3w')||document.body;
  if(!host)return;
  if(getComputedStyle(host).position==='static')host.style.position='relative';
  var b=document.createElement('button');
  b.className='zq-exp';
  b.textContent='\u2b07';
  b.title='Download chart';
  b.setAttribute('style','position:absolute;top:8px;right:8px;z-index:300;background:#6366f1;color:#fff;border:none;border-radius:6px;width:32px;height:32px;font-size:16px;cursor:pointer;opacity:0.6;transition:opacity .2s');
  b.addEventListener('mouseenter',function(){
    b.style.opacity='1';
  });
  b.addEventListener('mouseleave',function(){
    b.style.opacity='0.6';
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
    r.querySelectorAll('#zq-tip,.zq-exp,.zq-help,.zq-lbl-ov,.zq-cross').forEach(function(e){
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
})()
