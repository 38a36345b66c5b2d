// Chart.animate() and the global animation: the marks' entry animations
// start one after another (30 ms apart at most, a second in all); carries
// its own final ";".
(function(){
  if(window.__zqa__)return;
  window.__zqa__=1;
  var els=document.querySelectorAll('svg [data-idx]');
  var d=Math.min(30,1000/els.length);
  for(var i=0;i<els.length;i++)els[i].style.animationDelay=i*d+'ms';
})();
