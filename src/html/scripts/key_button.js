// Drawn controls (legend entries, label chips, a canvas legend's rows) made
// buttons that a keyboard can use. Declarations only (they are hoisted): the
// scripts that use them include them where they stand.
// zqButton(el, act, ring): `el` is reached by Tab and announced as a button
// named by its text; Enter and Space call `act`, the handler its click
// calls, so a key does exactly what a click does (a key held down acts
// once; neither scrolls the page). On keyboard focus a 2 px ring shows
// around it in the colour ring(el) gives while that stands out 3:1 from
// what is really painted behind the control (a background set after the
// page was drawn included), else in a near-black or near-white that does.
// The colour is read on focus, not at load, and goes into the ring's rule:
// the control's own markup stays as it was drawn.
function zqButton(el,act,ring){
  var D=document,css=D.getElementById('zq-ring');
  if(!css){
    css=D.createElement('style');
    css.id='zq-ring';
    css.textContent='[role=button][tabindex]:focus-visible{outline:2px solid;outline-offset:2px}';
    D.head.appendChild(css);
  }
  el.tabIndex=0;
  el.setAttribute('role','button');
  el.addEventListener('keydown',function(e){
    if(e.key==='Enter'||e.key===' '){
      e.preventDefault();
      if(!e.repeat)act();
    }
  });
  el.addEventListener('focus',function(){
    css.sheet.cssRules[0].style.outlineColor=zqRingOn(ring(el),el);
  });
}
// The ring's colour `c` (a computed colour or "#rrggbb") where it reaches
// 3:1 on the colour behind `el`, else the one of two that contrasts more.
function zqRingOn(c,el){
  if(typeof zqBg!=='function')return c;
  var h=/^#([0-9a-f]{6})$/i.exec(c||''),ink=h?[0,2,4].map(function(i){return parseInt(h[1].substr(i,2),16);}):zqRgb(c);
  var bg=zqBg(el),b=zqLum(bg),ratio=function(x){var a=zqLum(x);return(Math.max(a,b)+.05)/(Math.min(a,b)+.05);};
  if(ink&&ratio(ink)>=3)return c;
  return ratio([17,24,39])>=ratio([248,250,252])?'#111827':'#f8fafc';
}
// The ink of a drawn legend entry's text, which the page chose to read on
// the picture's background: the entry's ring.
function zqTextInk(el){
  var t=el.querySelector('text');
  return t?getComputedStyle(t).fill:'';
}
