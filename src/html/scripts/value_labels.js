// Chart.text_auto() and its kin, and the global value labels: one text
// beside every mark with a numeric data-v, once per page, as the settings
// in window.__zq_text__ say (the number in the value form unless a format
// is given). Without a colour of their own the labels take the ink that
// reads on what lies behind them (the bar for a label inside it, else the
// picture's background). The body of a function that the ink picker and
// the number forms open.
var o=window.__zq_text__||{};
if(window.__zqt__)return;
window.__zqt__=1;
var pos=o.position||'auto';
var ang=(o.angle===undefined||o.angle===null)?0:Number(o.angle);
var size=o.font_size||11;
var col=o.color||'#1f2937';
var fam=o.font_family||'system-ui,Arial,sans-serif';
var fmt=o.format;
var umin=o.uniform_min||0;
var umode=o.uniform_mode||'';
var NS='http://www.w3.org/2000/svg';
function F(v){
  if(fmt===undefined||fmt===null||fmt===true||fmt==='true'||fmt==='')return zqN(v);
  var m=/^\.(\d+)([fs%eg])$/.exec(String(fmt));
  if(!m)return String(v);
  var d=parseInt(m[1],10),t=m[2];
  try{
    if(t==='f')return v.toFixed(d);
    if(t==='%')return(v*100).toFixed(d)+'%';
    if(t==='e')return v.toExponential(d);
    if(t==='g')return v.toPrecision(d);
    var a=Math.abs(v),k=0;
    while(a>=1000&&k<4){
      a/=1000;
      k++;
    }
    return(v<0?-a:a).toFixed(d)+['','K','M','B','T'][k];
  }catch(x){
    return String(v);
  }
}
// A mark's value: its data-v, else the one its page's facts give it.
var els=document.querySelectorAll('svg [data-v], svg [data-idx]');
for(var i=0;i<els.length;i++){
  var e=els[i],tag=e.tagName.toLowerCase(),root=e.ownerSVGElement;
  if(tag==='text'||e.getAttribute('data-zq-text')==='1')continue;
  if(!root)continue;
  var given=e.hasAttribute('data-v')?e.getAttribute('data-v'):root.zqFact?root.zqFact(e,'data-v'):null;
  if(given===null)continue;
  e.setAttribute('data-zq-text','1');
  var v=parseFloat(given);
  if(!isFinite(v))continue;
  var bb;
  try{
    bb=e.getBBox();
  }catch(x){
    continue;
  }
  var x=bb.x+bb.width/2,y,anc='middle',p=pos;
  if(tag==='rect'){
    if(p==='auto')p=bb.height>1.6*size?'inside':'outside';
    if(p==='inside')y=bb.y+bb.height/2+size/3;
    else y=bb.y-4;
    if(p==='outside'&&bb.width>1.5*bb.height&&bb.x>50){
      x=bb.x+bb.width+6;
      y=bb.y+bb.height/2+size/3;
      anc='start';
    }
  }else{
    y=bb.y-6;
  }
  var t=document.createElementNS(NS,'text');
  t.setAttribute('x',x);
  t.setAttribute('y',y);
  t.setAttribute('text-anchor',anc);
  t.setAttribute('font-family',fam);
  t.setAttribute('font-size',size);
  t.setAttribute('fill',o.color?col:zqInk(col,'#f1f5f9',p==='inside'?(zqRgb(getComputedStyle(e).fill)||zqBg(e)):zqBg(e)));
  t.setAttribute('pointer-events','none');
  t.setAttribute('class','zq-vt');
  if(ang)t.setAttribute('transform','rotate('+ang+' '+x+' '+y+')');
  t.textContent=F(v);
  // The label goes with its mark through every re-layout.
  if(e.hasAttribute('data-idx'))t.setAttribute('data-of',e.getAttribute('data-idx'));
  e.parentNode.appendChild(t);
  if(umin>0&&umode==='hide'){
    try{
      if(t.getComputedTextLength()>bb.width)t.style.display='none';
    }catch(x){
    }
  }
}
