// The canvas point page (the large scatter and the cluster charts), after
// the number forms and the page's data inside the same function:
//   cv, ctx, tip         the canvas, its context and the card element;
//   pL, pT, pW, pH, W, H the plot area and the canvas size;
//   minX, minY, rX, rY   the axes' starts and spans, which place the points;
//   hidden               the groups the legend has hidden;
//   GD, GK               per group, its points packed (Base64) and their count;
//   AX, AY               how each axis's values are packed: per point an x
//                        code then a y code, least significant bit first;
//   GC, GN, GS           the groups' colours, names and legend texts;
//   GL                   1 for gridlines;
//   TT, XL, YL           the title and the axis titles;
//   YT, XT               the ticks: [fraction, text(, alignment)];
//   RC                   a regression curve's pixel points (x, y, x, y, ...);
//   CPX, CPY             the cluster centres' pixels (empty on a scatter);
//   NOTE                 a line at the bottom left of the plot.
// A code stands for the value its card prints, at the digits the card
// shows: [0, 64] the 64-bit float itself; [1, width, S, pad, K0, g] the
// whole number K0 + code times 10^g; [2, width, S, pad, M0, MC, E0, signs]
// a mantissa, exponent and sign folded into one number (sign last when the
// axis has both, then the mantissa M0 + code % MC, then the exponent
// E0 + the rest). Codes from S up are 0, NaN, +inf and -inf. The point
// stands where its value places it, as the page's writer placed it.
// Embedded without indentation and comment lines, its lines joined: every
// statement ends with ";" and no code line holds a comment.
var tens=[];
for(var k=0;k<=308;k++)tens.push(+('1e'+k));
function bytesOf(text){
  var binary=atob(text),bytes=new Uint8Array(binary.length);
  for(var i=0;i<binary.length;i++)bytes[i]=binary.charCodeAt(i);
  return bytes;
}
// `width` bits from bit `at`, least significant first (below 2^53); up to
// 25 bits from one 32-bit word.
function readBits(bytes,at,width){
  var value=0,scale=1,index=Math.floor(at/8),shift=at%8;
  if(width<=25){
    var word=bytes[index]|(bytes[index+1]<<8)|(bytes[index+2]<<16)|(bytes[index+3]<<24);
    return(word>>>shift)&((1<<width)-1);
  }
  while(width>0){
    var take=Math.min(8-shift,width);
    value+=((bytes[index]>>shift)&((1<<take)-1))*scale;
    scale*=1<<take;
    width-=take;
    index++;
    shift=0;
  }
  return value;
}
var rawBytes=new DataView(new ArrayBuffer(8));
function readRaw(bytes,at){
  for(var b=0;b<8;b++)rawBytes.setUint8(b,readBits(bytes,at+8*b,8));
  return rawBytes.getFloat64(0,true);
}
// K times 10^e, with the operations of the page's writer.
function decimalValue(whole,e){
  if(e>=0)return e<=308?whole*tens[e]:whole*Infinity;
  if(-e<=308)return whole/tens[-e];
  return whole/tens[308]/tens[Math.min(-e-308,308)];
}
var specials=[0,NaN,Infinity,-Infinity];
// The value of the code at bit `at`; for a card (`card` true) with its
// decimal: {value, negative, digits, exponent, pad}, digits none for a
// special or a raw float.
function decode(axis,bytes,at,card){
  if(axis[0]===0){
    var raw=readRaw(bytes,at);
    return card?{value:raw}:raw;
  }
  var code=readBits(bytes,at,axis[1]);
  if(code>=axis[2]){
    var special=specials[code-axis[2]];
    return card?{value:special}:special;
  }
  var negative,whole,e,pad=axis[3]===1;
  if(axis[0]===1){
    whole=axis[4]+code;
    negative=whole<0;
    whole=Math.abs(whole);
    e=axis[5];
  }else{
    negative=axis[7]===1;
    if(axis[7]===2){
      negative=code%2===1;
      code=(code-code%2)/2;
    }
    var rest=code%axis[5];
    whole=axis[4]+rest;
    e=(code-rest)/axis[5]+axis[6];
    pad=pad||e<=-2;
  }
  var value=decimalValue(negative?-whole:whole,e);
  return card?{value:value,negative:negative,digits:String(whole),exponent:e,pad:pad}:value;
}
// Where the page's writer puts a value: a pixel offset in [0, limit - 1].
function pixel(v,limit){
  if(v!==v)return 0;
  if(v>limit-1)v=limit-1;
  if(v<0)v=0;
  return Math.floor(Math.min(v,32767));
}
var scaleX=pW/rX,scaleY=pH/rY,widthX=AX[1],pointBits=AX[1]+AY[1];
var packed=GD.map(bytesOf),pixels=[];
for(var g=0;g<packed.length;g++){
  var count=GK[g],pairs=new Int16Array(2*count);
  for(var j=0;j<count;j++){
    var at=j*pointBits;
    pairs[2*j]=pixel((decode(AX,packed[g],at,false)-minX)*scaleX,pW);
    pairs[2*j+1]=pixel(pH-(decode(AY,packed[g],at+widthX,false)-minY)*scaleY,pH);
  }
  pixels.push(pairs);
}
var legendDotX=pW+74,legendTextX=pW+85,legendLeft=pW+68,legendRight=pW+218;
function drawFrame(){
  var i,y;
  ctx.globalAlpha=1;
  ctx.fillStyle='#fff';
  ctx.fillRect(0,0,W,H);
  if(GL===1){
    ctx.strokeStyle='#e2e8f0';
    ctx.lineWidth=0.5;
    for(i=1;i<YT.length;i++){
      y=pT+Math.round((1-YT[i][0])*pH);
      ctx.beginPath();
      ctx.moveTo(pL,y);
      ctx.lineTo(pL+pW,y);
      ctx.stroke();
    }
  }
  ctx.strokeStyle='#cbd5e1';
  ctx.lineWidth=1;
  ctx.beginPath();
  ctx.moveTo(pL,pT);
  ctx.lineTo(pL,pT+pH);
  ctx.moveTo(pL,pT+pH);
  ctx.lineTo(pL+pW,pT+pH);
  ctx.stroke();
  ctx.fillStyle='#9ca3af';
  ctx.font='9px Arial';
  ctx.textBaseline='alphabetic';
  ctx.textAlign='right';
  for(i=0;i<YT.length;i++)ctx.fillText(YT[i][1],pL-4,pT+Math.round((1-YT[i][0])*pH)+3);
  for(i=0;i<XT.length;i++){
    ctx.textAlign=XT[i][2]||'center';
    ctx.fillText(XT[i][1],pL+Math.round(XT[i][0]*pW),pT+pH+14);
  }
  ctx.font='11px Arial';
  ctx.fillStyle='#374151';
  ctx.textAlign='center';
  if(YL){
    ctx.save();
    ctx.translate(14,pT+pH/2);
    ctx.rotate(-Math.PI/2);
    ctx.fillText(YL,0,0);
    ctx.restore();
  }
  if(XL)ctx.fillText(XL,pL+pW/2,H-4);
  if(TT){
    ctx.font='700 14px -apple-system,Arial,sans-serif';
    ctx.fillStyle='#1a202c';
    ctx.fillText(TT,W/2,22);
  }
}
// The points of every shown group as 2 x 2 squares.
function drawPoints(){
  for(var g=0;g<pixels.length;g++){
    if(hidden[g])continue;
    var pairs=pixels[g];
    ctx.fillStyle=GC[g]||GC[0];
    for(var k=0;k<pairs.length;k+=2)ctx.fillRect(pL+pairs[k],pT+pairs[k+1],2,2);
  }
}
function drawCurve(){
  if(!RC.length)return;
  ctx.strokeStyle='#ef4444';
  ctx.lineWidth=2;
  ctx.setLineDash([8,4]);
  ctx.beginPath();
  ctx.moveTo(RC[0],RC[1]);
  for(var i=2;i<RC.length;i+=2)ctx.lineTo(RC[i],RC[i+1]);
  ctx.stroke();
  ctx.setLineDash([]);
}
// A cross on each shown cluster's centre, white under the group's colour.
function drawCentres(){
  for(var j=0;j<CPX.length;j++){
    if(hidden[j])continue;
    for(var pass=0;pass<2;pass++){
      ctx.lineWidth=pass?2:3.5;
      ctx.strokeStyle=pass?(GC[j]||'#333'):'#fff';
      ctx.beginPath();
      ctx.moveTo(CPX[j]-9,CPY[j]);
      ctx.lineTo(CPX[j]+9,CPY[j]);
      ctx.moveTo(CPX[j],CPY[j]-9);
      ctx.lineTo(CPX[j],CPY[j]+9);
      ctx.stroke();
    }
  }
}
// One row per group right of the plot, faded while the group is hidden.
function drawLegend(){
  ctx.font='11px Arial';
  ctx.textAlign='left';
  for(var g=0;g<GN.length;g++){
    ctx.globalAlpha=hidden[g]?0.28:1;
    ctx.beginPath();
    ctx.arc(legendDotX,50+22*g,6,0,2*Math.PI);
    ctx.fillStyle=GC[g];
    ctx.fill();
    ctx.globalAlpha=1;
    ctx.fillStyle='#374151';
    ctx.fillText(GS[g]||'',legendTextX,55+22*g);
  }
  ctx.globalAlpha=1;
}
function draw(){
  drawFrame();
  drawPoints();
  drawCurve();
  drawCentres();
  ctx.globalAlpha=1;
  ctx.fillStyle='#9ca3af';
  ctx.font='10px Arial';
  ctx.textAlign='left';
  ctx.fillText(NOTE,pL+4,pT+pH-8);
  drawLegend();
}
draw();
// Each legend row is a button laid over the row that the canvas draws: a
// click, Enter and Space show or hide its group, and it is pressed while
// the group shows. Placed in shares of the canvas, so it stays on its row
// when the canvas is scaled.
function legendButton(g){
  var row=document.createElement('span');
  row.setAttribute('aria-label',GN[g]);
  row.setAttribute('aria-pressed','true');
  row.setAttribute('style','position:absolute;cursor:pointer;left:'+legendLeft/W*100+'%;top:'+(44+22*g)/H*100+'%;width:'+(legendRight-legendLeft)/W*100+'%;height:'+18/H*100+'%');
  function toggleGroup(){
    hidden[g]=!hidden[g];
    row.setAttribute('aria-pressed',hidden[g]?'false':'true');
    draw();
  }
  row.addEventListener('click',toggleGroup);
  // The rows' ink, on the canvas' white.
  zqButton(row,toggleGroup,function(){
    return '#374151';
  });
  cv.parentNode.appendChild(row);
}
for(var g=0;g<GN.length&&62+22*g<=H;g++)legendButton(g);
// Every point's pixel, its group and its place in the group, for the search
// of the point nearest to the pointer.
var pointX=[],pointY=[],pointGroup=[],pointRank=[];
for(var g=0;g<pixels.length;g++){
  var pairs=pixels[g];
  for(var k=0;k<pairs.length;k+=2){
    pointGroup.push(g);
    pointRank.push(k/2);
    pointX.push(pL+pairs[k]);
    pointY.push(pT+pairs[k+1]);
  }
}
function esc(s){
  return String(s).replace(/&/g,'&amp;').replace(/</g,'&lt;').replace(/>/g,'&gt;').replace(/"/g,'&quot;').replace(/'/g,'&#39;');
}
// A card's number: the kit's value form where it writes the digits the
// card shows (two decimals only where those are known), else those digits
// in the form's layout, so every card reads its value rounded to the
// digits it prints; more digits than the card's five in thousands groups.
// Whole numbers are written out only where their zeros are digits (exact
// values; below a million the writer keeps the units), else with a unit or
// an exponent.
function placed(digits,e){
  if(e>=0)return digits+'0'.repeat(e);
  var point=digits.length+e;
  if(point>0)return digits.slice(0,point)+'.'+digits.slice(point);
  return '0.'+'0'.repeat(-point)+digits;
}
function decimalText(d){
  var digits=d.digits,e=d.exponent,end=digits.length;
  while(end>1&&digits.charAt(end-1)==='0'){
    end--;
    e++;
  }
  digits=digits.slice(0,end);
  if(digits==='0')return zqN(0);
  var value=+((d.negative?'-':'')+digits+'e'+e),magnitude=Math.abs(value),lead=digits.length-1+e,sign=d.negative?'-':'';
  if(magnitude>=.01&&magnitude*100+.5<1e8){
    if(d.pad&&e>=-2)return zq2(value);
  }else if(digits.length<=3){
    return zqG(value);
  }
  if(digits.length>5&&(e<=0||d.pad)&&lead>=-3&&lead<21)return sign+placed(digits,e).replace(/^\d+/,function(whole){
    return whole.replace(/\B(?=(\d{3})+$)/g,',');
  });
  if(lead>=-3&&lead<6)return sign+placed(digits,e);
  if(lead>=15||lead<-3)return sign+placed(digits,e-lead)+'e'+lead;
  var power=lead>=12?12:lead>=9?9:6;
  return sign+placed(digits,e-power)+'MBT'.charAt(power/3-2);
}
function cardNumber(d){
  if(d.digits!==undefined)return decimalText(d);
  var v=d.value;
  if(!isFinite(v)||!v)return zqN(v);
  var text=v.toExponential(),at=text.indexOf('e'),digits=text.slice(0,at).replace('-','').replace('.','');
  return decimalText({negative:v<0,digits:digits,exponent:+text.slice(at+1)-(digits.length-1),pad:true});
}
var pending=null;
function hideCard(){
  tip.style.opacity=0;
}
function showNearest(x,y){
  var best=1e9,found=-1;
  for(var j=0;j<pointX.length;j++){
    if(hidden[pointGroup[j]])continue;
    var dx=pointX[j]-x,dy=pointY[j]-y,d=dx*dx+dy*dy;
    if(d<best){
      best=d;
      found=j;
    }
  }
  if(found<0||best>400){
    hideCard();
    return;
  }
  var group=pointGroup[found],at=pointRank[found]*pointBits,px=pointX[found],py=pointY[found];
  var html='<b>x:</b> '+cardNumber(decode(AX,packed[group],at,true))+'&nbsp;&nbsp;<b>y:</b> '+cardNumber(decode(AY,packed[group],at+widthX,true));
  if(GN[group])html+='<br><span style="color:#94a3b8">'+esc(GN[group])+'</span>';
  tip.innerHTML=html;
  var left=px+12,top=py-28;
  if(left+160>W)left=px-170;
  if(top<0)top=py+8;
  tip.style.left=left+'px';
  tip.style.top=top+'px';
  tip.style.opacity=1;
}
cv.addEventListener('mousemove',function(e){
  var box=cv.getBoundingClientRect(),x=e.clientX-box.left,y=e.clientY-box.top;
  clearTimeout(pending);
  if(x<pL||x>pL+pW||y<pT||y>pT+pH){
    hideCard();
    return;
  }
  pending=setTimeout(function(){
    showNearest(x,y);
  },60);
});
cv.addEventListener('mouseleave',function(){
  clearTimeout(pending);
  hideCard();
});
