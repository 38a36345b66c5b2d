// Chart.corner_radius_bars() and the global corner radius: hand the radius
// (window.__zq_bar_r__: a number, or a text ending in "%" of each bar's
// smaller side) to the page state, which rounds the bars after every
// layout.
(function(){
  var radius=window.__zq_bar_r__;
  if(radius===undefined||radius===null)return;
  if(window.__zqbr__)return;
  window.__zqbr__=1;
  var svg=document.querySelector('svg');
  if(svg)svg.dispatchEvent(new CustomEvent('zq-state',{detail:{radius:radius},cancelable:true}));
})()
