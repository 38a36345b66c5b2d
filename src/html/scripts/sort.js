// Chart.sort_by(): hands its order (window.__zq_sort__, "desc" when unset;
// "none" leaves the page as it is) to the page state, whose layout sorts
// the slots.
(function(){
  if(window.__zqso__)return;
  window.__zqso__=1;
  var order=window.__zq_sort__||'desc';
  if(order==='none')return;
  var svg=document.querySelector('svg');
  if(svg)svg.dispatchEvent(new CustomEvent('zq-state',{detail:{order:order},cancelable:true}));
})()
