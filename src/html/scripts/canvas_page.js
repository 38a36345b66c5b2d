// The canvas point page (the large scatter and the cluster charts), after
// the number forms and the page's data inside the same function:
//   cv, ctx, tip         the canvas, its context and the card element;
//   pL, pT, pW, pH, W, H the plot area and the canvas size;
//   rX, rY               the spans of the axes (minX, minY their starts);
//   hidden               the groups the legend has hidden;
//   GD, GV               per group, the points as packed 16-bit pixel pairs
//                        (little-endian, Base64) and their values as packed
//                        little-endian 64-bit pairs (x, y), in the same order;
//   GC, GN, GS           the groups' colours, names and legend texts;
//   GL                   1 for gridlines;
//   TT, XL, YL           the title and the axis titles;
//   YT, XT               the ticks: [fraction, text(, alignment)];
//   RC                   a regression curve's pixel points (x, y, x, y, ...);
//   CPX, CPY             the cluster centres' pixels (empty on a scatter);
//   NOTE                 a line at the bottom left of the plot.
// The pixel pairs find the point under the pointer; its card then reads the
// point's own values. Embedded without indentation and comment lines, its
// lines joined: every statement ends with ";" and no code line holds a
// comment.
function pixelPairs(text){
  var bytes=atob(text),pairs=new Int16Array(bytes.length/2);
  for(var i=0;i<bytes.length;i+=2)pairs[i/2]=bytes.charCodeAt(i)|(bytes.charCodeAt(i+1)<<8);
  return pairs;
}
function valuePairs(text){
  var bytes=atob(text),raw=new Uint8Array(bytes.length);
  for(var i=0;i<bytes.length;i++)raw[i]=bytes.charCodeAt(i);
  return new DataView(raw.buffer);
}
var pixels=GD.map(pixelPairs),values=GV.map(valuePairs);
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
// A card's number: the value form while it holds the value's first seven
// significant digits, else those seven digits (with the form's unit or
// exponent), so that points seven digits apart read apart; and where even
// that is coarser than a ten-thousandth of the axis' span (values far from
// zero in a narrow range), plain digits in thousands groups down to that
// step, as the axis writes them.
var units={k:1e3,M:1e6,B:1e9,T:1e12};
function readBack(text){
  var unit=units[text.slice(-1)];
  return unit?parseFloat(text)*unit:parseFloat(text);
}
function trimmed(digits){
  return digits.indexOf('.')<0?digits:digits.replace(/0+$/,'').replace(/\.$/,'');
}
function sevenDigits(v){
  var text=zqN(v);
  if(readBack(text)===Number(v.toPrecision(7)))return text;
  var magnitude=Math.abs(v);
  if(magnitude>=0.01&&magnitude<1e6)return trimmed(v.toPrecision(7));
  var form=zqU(magnitude,1),mantissa=Number((v/form.u).toPrecision(7)),suffix=form.s;
  if(suffix.charAt(0)==='e'&&Math.abs(mantissa)>=10){
    mantissa=Number((mantissa/10).toPrecision(7));
    suffix='e'+(Number(suffix.slice(1))+1);
  }
  return trimmed(mantissa.toPrecision(7))+suffix;
}
function cardNumber(v,span){
  if(!isFinite(v)||!v)return zqN(v);
  var text=sevenDigits(v),step=span/1e4;
  if(!(step>0&&isFinite(step))||Math.abs(readBack(text)-v)<=step||Math.abs(v)>=1e21)return text;
  var parts=trimmed(v.toFixed(Math.min(20,Math.max(0,Math.ceil(-Math.log10(step)))))).split('.');
  parts[0]=parts[0].replace(/\B(?=(\d{3})+(?!\d))/g,',');
  return parts.join('.');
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
  var group=pointGroup[found],rank=pointRank[found],px=pointX[found],py=pointY[found];
  var vx=values[group].getFloat64(16*rank,true),vy=values[group].getFloat64(16*rank+8,true);
  var html='<b>x:</b> '+cardNumber(vx,rX)+'&nbsp;&nbsp;<b>y:</b> '+cardNumber(vy,rY);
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
