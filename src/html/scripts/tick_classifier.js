// The global configuration's tick classifier: axis texts a renderer wrote
// without a class get "zq-xt" (under the plot) or "zq-yt" (left of it), so
// that style blocks and Chart methods reach them too.
(function(){
  if(window.__zqac__)return;
  window.__zqac__=1;
  var ss=document.querySelectorAll('svg[data-zq]');
  for(var s=0;s<ss.length;s++){
    var svg=ss[s];
    var p=svg.getAttribute('data-zq').split(',').map(function(t){
      var v=parseFloat(t);
      return isFinite(v)?v:0;
    });
    var pL=p[0]||0,pT=p[1]||0,pW=p[2]||0,pH=p[3]||0;
    if(!(pW>0&&pH>0))continue;
    var B=pT+pH;
    var ts=svg.querySelectorAll('text');
    for(var i=0;i<ts.length;i++){
      var t=ts[i];
      if(t.getAttribute('class'))continue;
      if(t.hasAttribute('data-idx')||t.hasAttribute('data-series'))continue;
      var x=parseFloat(t.getAttribute('x')),y=parseFloat(t.getAttribute('y'));
      if(!isFinite(x)||!isFinite(y))continue;
      if(y>=B-2&&y<=B+30&&x>=pL-5&&x<=pL+pW+5)t.setAttribute('class','zq-xt');
      else if((y>=pT-4&&y<=pT+pH+4&&x>=pL-80&&x<=pL+2)||(t.getAttribute('text-anchor')==='end'&&x<pL&&y>=pT-2&&y<=pT+pH+12))t.setAttribute('class','zq-yt');
    }
  }
})()
