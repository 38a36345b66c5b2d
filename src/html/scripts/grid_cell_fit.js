// A grid cell whose height was read from its page fits its frame to the
// chart once the chart has scaled into the cell, and again when the cell's
// width changes.
(function(){
  if(window.__zqgf__)return;
  window.__zqgf__=1;
  function fit(f){
    var d;
    try{
      d=f.contentDocument;
    }catch(e){
      return;
    }
    if(!d||d.readyState!=='complete'||!d.body||!d.body.firstElementChild)return;
    var h=Math.ceil(d.body.getBoundingClientRect().height);
    if(h>0&&f.style.height!==h+'px')f.style.height=h+'px';
  }
  var fs=document.querySelectorAll('.zq-gc iframe');
  for(var i=0;i<fs.length;i++)(function(f){
    f.addEventListener('load',function(){
      fit(f);
    });
    if(window.ResizeObserver)new ResizeObserver(function(){
      fit(f);
    }).observe(f);
  })(fs[i]);
})()
