// Chart.bar_gap() and the bar gap of Chart.set_margin(): hand the share of
// each slot left empty (window.__zq_bar_gap__) to the page state, which
// lays the bars out with it.
(function(){
  if(window.__zqbg__)return;
  window.__zqbg__=1;
  var gap=window.__zq_bar_gap__;
  if(gap===undefined||gap===null)return;
  var svg=document.querySelector('svg');
  if(svg)svg.dispatchEvent(new CustomEvent('zq-state',{detail:{gap:gap},cancelable:true}));
})()
