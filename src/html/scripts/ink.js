// The page scripts' ink picker, so that a text a script writes reads on what
// is drawn behind it (3:1 at least). Browsers give computed colours as
// rgb()/rgba(), which is all it reads. Declarations only (they are hoisted):
// the scripts that use them include them where they stand.
// zqRgb(css): [r, g, b] of an opaque computed colour, else null.
function zqRgb(c){
  var m=/rgba?\(([\d.]+),\s*([\d.]+),\s*([\d.]+)(?:,\s*([\d.]+))?/.exec(c||'');
  return m&&(m[4]===undefined||+m[4]>.5)?[+m[1],+m[2],+m[3]]:null;
}
// zqBg(el): the opaque colour behind `el`: the picture's background
// rectangle, else the first painted background up the tree, as [r, g, b]
// (white when nothing is painted).
function zqBg(el){
  var s=el&&(el.ownerSVGElement||el),b=s&&s.querySelector&&s.querySelector('.zq-bg'),c=null;
  if(b)c=zqRgb(getComputedStyle(b).fill);
  for(var n=s;n&&n.nodeType===1&&!c;n=n.parentNode)c=zqRgb(getComputedStyle(n).backgroundColor);
  return c||[255,255,255];
}
// The relative luminance of [r, g, b].
function zqLum(c){
  c=c.map(function(v){
    v/=255;
    return v<=.03928?v/12.92:Math.pow((v+.055)/1.055,2.4);
  });
  return .2126*c[0]+.7152*c[1]+.0722*c[2];
}
// zqInk(dark, light, bg): `dark` where it reaches 3:1 on bg, else `light`
// (both "#rrggbb").
function zqInk(d,l,bg){
  var h=function(x){
    return[1,3,5].map(function(i){
      return parseInt(x.substr(i,2),16);
    });
  },a=zqLum(h(d)),b=zqLum(bg);
  return(Math.max(a,b)+.05)/(Math.min(a,b)+.05)>=3?d:l;
}
