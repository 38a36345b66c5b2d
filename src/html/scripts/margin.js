// Chart.set_margin(): hands the margin (window.__zq_margin_px__) to the page
// state, whose layout draws the plot that much inside its area on every
// side; the style block beside it pads the page.
(function(){
  if(window.__zqmg__)return;
  window.__zqmg__=1;
  var margin=Number(window.__zq_margin_px__);
  if(!(margin>0))return;
  var svg=document.querySelector('svg');
  if(svg)svg.dispatchEvent(new CustomEvent('zq-state',{detail:{margin:margin},cancelable:true}));
})()
