// Chart.flip() and Chart.horizontal(): ask the page state to lay vertical
// bars across.
(function(){
  if(window.__zqfl__)return;
  window.__zqfl__=1;
  var svg=document.querySelector('svg');
  if(svg)svg.dispatchEvent(new CustomEvent('zq-state',{detail:{flip:1},cancelable:true}));
})()
