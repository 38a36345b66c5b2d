// The scene script every 3D page runs after its data declarations (W, H,
// cid, M, BG, X, Y, Z, C, PAL, CL, xl, yl, zl, ttl, and the number forms):
// camera, interaction, the shared frame, the tooltip and the renderers by
// mode. Renderers read the normalised cube coordinates nX/nY/nZ, project
// with project, push hover targets into pp and draw the pinned element's halo.
// The camera starts, and resets, at the nearest distance from 2 outward at
// which the whole cube projects inside the canvas, clear of the title, the
// hint line and the legend box (fitZ; where no distance clears a legend
// that fills the canvas, the nearest that keeps the cube inside it):
// nearer, the floor's front corner leaves the canvas and elements near it
// are cut off.
// Embedded without indentation and comment lines, its lines joined: every
// statement ends with ";" and no code line holds a comment.
// The canvas at the device's pixel ratio, drawn in CSS pixels.
var N=X.length,uc=C.length>=N,TAU=6.2832;
var wr=document.getElementById(cid),cv=document.getElementById(cid+'c'),tt=document.getElementById(cid+'t');
var dpr=window.devicePixelRatio||1;
cv.width=W*dpr;
cv.height=H*dpr;
var ctx=cv.getContext('2d');
ctx.scale(dpr,dpr);
// Each axis' range over the points (1 where all are equal) and the
// mapping of a point into the cube [-0.5, 0.5]^3.
function rangeOf(a){
  var lo=Infinity,hi=-Infinity;
  for(var i=0;i<N;i++){
    var v=a[i];
    if(v<lo)lo=v;
    if(v>hi)hi=v;
  }
  var r=hi-lo;
  if(r===0)r=1;
  return[lo,hi,r];
}
var _x=rangeOf(X),_y=rangeOf(Y),_z=rangeOf(Z),xmn=_x[0],xmx=_x[1],xr=_x[2],ymn=_y[0],ymx=_y[1],yr=_y[2],zmn=_z[0],zmx=_z[1],zr=_z[2];
function nX(i){
  return(X[i]-xmn)/xr-0.5;
}
function nY(i){
  return(Y[i]-ymn)/yr-0.5;
}
function nZ(i){
  return(Z[i]-zmn)/zr-0.5;
}
// A dark background: "transparent", the dark theme's colour, or a red
// channel below 60.
var isDark=BG==='transparent'||BG==='#0e1117'||(BG.charAt(0)==='#'&&parseInt(BG.substr(1,2),16)<60);
// The frame the page declares: each axis' data values at the cube's two
// ends and its ticks, value and text (AXT; null where an axis shows none),
// and the colours of the scene's texts, each readable on this background
// (INK: the title, '' for the gradient; the x, y and z ticks; the x, y and
// z names; the legend; the hint line; the auto mark). A page without them
// spans each axis' data and draws no ticks.
if(typeof AXT==='undefined')var AXT=[[xmn,xmn+xr,[],[]],[ymn,ymn+yr,[],[]],[zmn,zmn+zr,[],[]]];
if(typeof INK==='undefined')var INK=isDark?['','rgba(244,114,182,0.55)','rgba(34,211,238,0.55)','rgba(251,191,36,0.55)','#f472b6','#22d3ee','#fbbf24','#e2e8f0','rgba(100,116,139,0.4)','rgba(99,102,241,0.55)']:['#1a202c','#9ca3af','#9ca3af','#9ca3af','#f472b6','#22d3ee','#fbbf24','#374151','rgba(0,0,0,0.18)','rgba(99,102,241,0.55)'];
// The cube coordinate of value v along axis k (0 x, 1 y, 2 z). Bars,
// lollipops, heatmap columns and stacked bars stand on the z axis from
// its zero (standsOnZero), which the page declares from zero.
function along(k,v){
  var a=AXT[k];
  return(v-a[0])/(a[1]-a[0])-0.5;
}
var standsOnZero=M===1||M===4||M===9||M===14;
// Camera and interaction state: eye angles and distance, pan, inertia,
// drag, pin, the hover targets of the frame and the keys held.
var yaw=0.785,pitch=0.6,zoom=2.0,fov=0.8,panX=0,panY=0,velY=0,velP=0,fric=0.95,kSpd=0.03,autoR=false;
var dg=false,shiftDrag=false,mv=false,lx=0,ly=0,dwX=0,dwY=0,pin=false,piI=-1,pp=[],keys={},t0d=0;
var AX='#f472b6',AY='#22d3ee',AZ='#fbbf24',FNT='-apple-system,BlinkMacSystemFont,Segoe UI,Roboto,sans-serif';
var CUBE=[[-.5,-.5,-.5],[.5,-.5,-.5],[.5,.5,-.5],[-.5,.5,-.5],[-.5,-.5,.5],[.5,-.5,.5],[.5,.5,.5],[-.5,.5,.5]];
var EDGES=[[0,1],[1,2],[2,3],[3,0],[4,5],[5,6],[6,7],[7,4],[0,4],[1,5],[2,6],[3,7]];
var mx=W/2,my=H/2,sc=0.34*Math.min(W,H),cam=null;
// Pitch and zoom limits; a colour index modulo n; point i's palette slot.
function clampP(p){
  return p>1.47?1.47:(p<-1.47?-1.47:p);
}
function clampZ(z){
  return z>5?5:(z<0.3?0.3:z);
}
function modulo(c,n){
  c=Math.round(c)||0;
  return((c%n)+n)%n;
}
function slot(i){
  return uc?modulo(C[i],10):modulo(i,10);
}
// The camera's frame (eye, forward, right, up) from yaw, pitch and zoom.
function camSet(){
  var cp=Math.cos(pitch),e=[zoom*Math.cos(yaw)*cp,zoom*Math.sin(yaw)*cp,zoom*Math.sin(pitch)];
  var l=Math.sqrt(e[0]*e[0]+e[1]*e[1]+e[2]*e[2])||1,f=[-e[0]/l,-e[1]/l,-e[2]/l];
  var rl=Math.sqrt(f[0]*f[0]+f[1]*f[1])||1e-6,r=[-f[1]/rl,f[0]/rl,0];
  var u=[f[1]*r[2]-f[2]*r[1],f[2]*r[0]-f[0]*r[2],f[0]*r[1]-f[1]*r[0]];
  cam={e:e,f:f,r:r,u:u,t:Math.tan(fov/2)};
}
// A point of the cube on the screen, with its depth; null behind the eye.
function project(px,py,pz){
  var c=cam,vx=px-c.e[0],vy=py-c.e[1],vz=pz-c.e[2],d=vx*c.f[0]+vy*c.f[1]+vz*c.f[2];
  if(d<0.001)return null;
  var x=(vx*c.r[0]+vy*c.r[1]+vz*c.r[2])/(d*c.t*W/H)+panX/sc,y=(vx*c.u[0]+vy*c.u[1]+vz*c.u[2])/(d*c.t)+panY/sc;
  return{x:mx+x*sc,y:my-y*sc,d:d};
}
// The start distance: the nearest at which the cube stays inside the
// canvas (and clear of the legend box when it can be).
function fitZ(){
  var top=ttl?32:6,lb=CL.length&&M!==9?22*CL.length+46:0,inC=0;
  for(var z=2;z<5;z*=1.05){
    zoom=z;
    camSet();
    var x0=1e18,x1=-1e18,y0=1e18,y1=-1e18,ok=true;
    for(var k=0;k<8;k++){
      var c=CUBE[k],p=project(c[0],c[1],c[2]);
      if(!p){
        ok=false;
        break;
      }
      if(p.x<x0)x0=p.x;
      if(p.x>x1)x1=p.x;
      if(p.y<y0)y0=p.y;
      if(p.y>y1)y1=p.y;
    }
    if(ok&&x0>=6&&x1<=W-6&&y0>=top&&y1<=H-18){
      if(!lb||x1<W-160||y0>lb)return z;
      if(!inC)inC=z;
    }
  }
  return inC||5;
}
var Z0=fitZ();
zoom=Z0;
// Colour helpers: "#rrggbb" to [r, g, b] (cached), shades and CSS texts.
var hxc={};
function hexToRgb(h){
  var v=hxc[h];
  if(v)return v;
  var n=parseInt(String(h).slice(1,7),16)||0;
  v=[n>>16&255,n>>8&255,n&255];
  hxc[h]=v;
  return v;
}
function clampChannel(v){
  v=Math.round(v);
  return v>255?255:(v<0?0:v);
}
function shade(c,k){
  return[clampChannel(c[0]+k),clampChannel(c[1]+k),clampChannel(c[2]+k)];
}
function rgba(c,a){
  return'rgba('+c[0]+','+c[1]+','+c[2]+','+a+')';
}
function rgb(c){
  return'rgb('+c[0]+','+c[1]+','+c[2]+')';
}
// Drawing helpers: a filled circle, a shaded ball, a path through points,
// a line segment.
function circ(x,y,r,fs){
  ctx.beginPath();
  ctx.arc(x,y,Math.max(0,r),0,TAU);
  ctx.fillStyle=fs;
  ctx.fill();
};
function ball(x,y,r,c0,c1,c2,hr,ha){
  var o=r*0.3,g=ctx.createRadialGradient(x-o,y-o,0,x,y,r);
  g.addColorStop(0,c0);
  g.addColorStop(0.65,c1);
  g.addColorStop(1,c2);
  circ(x,y,r,g);
  circ(x-o,y-o,hr,'rgba(255,255,255,'+ha+')');
}
function poly(pts){
  ctx.beginPath();
  for(var k=0;k<pts.length;k++){
    if(k)ctx.lineTo(pts[k].x,pts[k].y);
    else ctx.moveTo(pts[k].x,pts[k].y);
  }
}
// The current path filled, then outlined.
function fillAndStroke(fill,width,stroke){
  ctx.fillStyle=fill;
  ctx.fill();
  ctx.lineWidth=width;
  ctx.strokeStyle=stroke;
  ctx.stroke();
}
function seg(a,b,w,st){
  ctx.beginPath();
  ctx.moveTo(a.x,a.y);
  ctx.lineTo(b.x,b.y);
  ctx.lineWidth=w;
  ctx.strokeStyle=st;
  ctx.stroke();
}
// The background: the dark theme's glow, else the page colour.
function drawBG(){
  ctx.setTransform(dpr,0,0,dpr,0,0);
  ctx.clearRect(0,0,W,H);
  if(BG==='transparent')return;
  if(isDark){
    var g=ctx.createRadialGradient(0.5*W,0.42*H,0,0.5*W,0.5*H,0.75*Math.max(W,H));
    g.addColorStop(0,'#131c2e');
    g.addColorStop(0.55,'#0d1117');
    g.addColorStop(1,'#060810');
    ctx.fillStyle=g;
    ctx.fillRect(0,0,W,H);
    var g1=ctx.createRadialGradient(0.1*W,0.88*H,0,0.1*W,0.88*H,0.48*W);
    g1.addColorStop(0,'rgba(99,102,241,0.04)');
    g1.addColorStop(1,'rgba(99,102,241,0)');
    ctx.fillStyle=g1;
    ctx.fillRect(0,0,W,H);
    var g2=ctx.createRadialGradient(0.9*W,0.1*H,0,0.9*W,0.1*H,0.4*W);
    g2.addColorStop(0,'rgba(20,184,166,0.03)');
    g2.addColorStop(1,'rgba(20,184,166,0)');
    ctx.fillStyle=g2;
    ctx.fillRect(0,0,W,H);
  }else{
    ctx.fillStyle=BG;
    ctx.fillRect(0,0,W,H);
  }
}
// The floor grid at z = -0.5 and its soft shadow.
function drawFloor(mx,my,sc){
  for(var q=0;q<=10;q++){
    var f=q/10-0.5,mj=q===0||q===5||q===10,a=mj?0.09:0.04,st=isDark?'rgba(99,102,241,'+a+')':'rgba(0,0,0,'+(0.7*a)+')';
    var a0=project(f,-.5,-.5),a1=project(f,.5,-.5),b0=project(-.5,f,-.5),b1=project(.5,f,-.5);
    if(a0&&a1)seg(a0,a1,mj?0.8:0.4,st);
    if(b0&&b1)seg(b0,b1,mj?0.8:0.4,st);
  }
  var c=[project(-.5,-.5,-.5),project(.5,-.5,-.5),project(.5,.5,-.5),project(-.5,.5,-.5)];
  if(c[0]&&c[1]&&c[2]&&c[3]){
    var g=ctx.createRadialGradient(mx,my,0,mx,my,0.6*sc);
    g.addColorStop(0,isDark?'rgba(99,102,241,0.04)':'rgba(0,0,0,0.02)');
    g.addColorStop(1,'rgba(0,0,0,0)');
    poly(c);
    ctx.closePath();
    ctx.fillStyle=g;
    ctx.fill();
  }
}
// An axis arrow, a text beside a projected point, the pinned element's
// halo.
function arrow(p0,p1,col){
  if(!p0||!p1)return;
  ctx.globalAlpha=0.55;
  seg(p0,p1,1.1,col);
  var an=Math.atan2(p1.y-p0.y,p1.x-p0.x);
  ctx.globalAlpha=0.7;
  ctx.beginPath();
  ctx.moveTo(p1.x,p1.y);
  ctx.lineTo(p1.x-7*Math.cos(an-0.42),p1.y-7*Math.sin(an-0.42));
  ctx.lineTo(p1.x-7*Math.cos(an+0.42),p1.y-7*Math.sin(an+0.42));
  ctx.closePath();
  ctx.fillStyle=col;
  ctx.fill();
  ctx.globalAlpha=1;
}
function textAt(s,p,dx,dy,al,bl,col){
  if(!p)return;
  ctx.textAlign=al;
  ctx.textBaseline=bl;
  ctx.fillStyle=col;
  ctx.fillText(s,p.x+dx,p.y+dy);
}
function drawHalo(sx,sy,r,col){
  var c=hexToRgb(col),g=ctx.createRadialGradient(sx,sy,0.8*r,sx,sy,3.2*r);
  g.addColorStop(0,rgba(c,0.35));
  g.addColorStop(1,rgba(c,0));
  circ(sx,sy,3.2*r,g);
  ctx.beginPath();
  ctx.arc(sx,sy,r+2.5,0,TAU);
  ctx.lineWidth=1.5;
  ctx.strokeStyle='rgba(255,255,255,0.75)';
  ctx.stroke();
}
// The legend box at the top right: one swatch and name per label.
function drawLegend(){
  if(!CL.length||M===9)return;
  var x=W-156,y=30,w=140,h=22*CL.length+16,r=8;
  ctx.beginPath();
  ctx.moveTo(x+r,y);
  ctx.arcTo(x+w,y,x+w,y+h,r);
  ctx.arcTo(x+w,y+h,x,y+h,r);
  ctx.arcTo(x,y+h,x,y,r);
  ctx.arcTo(x,y,x+w,y,r);
  ctx.closePath();
  fillAndStroke(isDark?'rgba(14,18,30,0.88)':'rgba(249,250,251,0.94)',1,isDark?'rgba(255,255,255,0.07)':'rgba(0,0,0,0.06)');
  ctx.font='11px -apple-system,sans-serif';
  ctx.textAlign='left';
  ctx.textBaseline='middle';
  for(var i=0;i<CL.length;i++){
    var ey=43+22*i;
    circ(W-141,ey,5,PAL[i%10]);
    circ(W-142.5,ey-1.5,1.8,'rgba(255,255,255,0.5)');
    ctx.fillStyle=INK[7];
    ctx.fillText(CL[i],W-130,ey);
  }
}
// Each axis' ticks at their values along its edge of the floor (z up the
// front upright), and the axis names: the candles' price rises on z and
// their number runs along x.
var TICK_AT=[function(f){
  return project(f,-.5,-.5);
},function(f){
  return project(.5,f,-.5);
},function(f){
  return project(.5,-.5,f);
}];
function drawTicks(){
  ctx.font='8.5px -apple-system,sans-serif';
  for(var k=0;k<3;k++){
    var a=AXT[k];
    if(!a)continue;
    for(var j=0;j<a[2].length;j++){
      var p=TICK_AT[k](along(k,a[2][j]));
      if(k<2)textAt(a[3][j],p,0,5,'center','top',INK[1+k]);
      else textAt(a[3][j],p,6,0,'left','middle',INK[3]);
    }
  }
  var names=M===10?[yl,'',xl]:[xl,yl,zl];
  ctx.font='700 10.5px -apple-system,sans-serif';
  textAt(names[0],project(0,-.5,-.5),0,17,'center','top',INK[4]);
  textAt(names[1],project(.5,0,-.5),0,17,'center','top',INK[5]);
  textAt(names[2],project(-.5,-.5,0),-10,0,'right','middle',INK[6]);
}
// The plane of zero, where bars of negative values hang from.
function drawZeroPlane(){
  var a=AXT[2];
  if(!standsOnZero||!a||!(a[0]<0))return;
  var z0=along(2,0),c=[project(-.5,-.5,z0),project(.5,-.5,z0),project(.5,.5,z0),project(-.5,.5,z0)];
  if(!c[0]||!c[1]||!c[2]||!c[3])return;
  poly(c);
  ctx.closePath();
  fillAndStroke(isDark?'rgba(99,102,241,0.06)':'rgba(0,0,0,0.04)',0.8,isDark?'rgba(148,163,184,0.35)':'rgba(0,0,0,0.25)');
}
// One frame: background, title, floor, cube edges, axis arrows, ticks and
// names, the mode's renderer, legend and the hint line.
function renderFrame(){
  drawBG();
  mx=W/2;
  my=H/2;
  sc=0.34*Math.min(W,H);
  camSet();
  if(ttl){
    ctx.font='600 15px '+FNT;
    ctx.textAlign='center';
    ctx.textBaseline='top';
    if(!INK[0]){
      var g=ctx.createLinearGradient(W/2-120,0,W/2+120,0);
      g.addColorStop(0,'#818cf8');
      g.addColorStop(0.5,'#e2e8f0');
      g.addColorStop(1,'#38bdf8');
      ctx.fillStyle=g;
    }else ctx.fillStyle=INK[0];
    ctx.fillText(ttl,W/2,10);
  }
  drawFloor(mx,my,sc);
  if(M!==7&&M!==12&&M!==13&&M!==15){
    for(var k=0;k<12;k++){
      var a=CUBE[EDGES[k][0]],b=CUBE[EDGES[k][1]],p=project(a[0],a[1],a[2]),q=project(b[0],b[1],b[2]);
      if(!p||!q)continue;
      var D=(p.d+q.d)/2;
      seg(p,q,0.7,isDark?'rgba(148,163,184,'+Math.max(0.05,0.26-0.07*D)+')':'rgba(0,0,0,'+Math.max(0.04,0.13-0.02*D)+')');
    }
    var o=project(-.5,-.5,-.5);
    arrow(o,project(.56,-.5,-.5),AX);
    arrow(o,project(-.5,.56,-.5),AY);
    arrow(o,project(-.5,-.5,.56),AZ);
    drawTicks();
    drawZeroPlane();
  }
  pp=[];
  var fn=RENDERERS[M];
  if(fn)fn(mx,my,sc);
  ctx.globalAlpha=1;
  drawLegend();
  ctx.font='9.5px -apple-system,sans-serif';
  ctx.textAlign='center';
  ctx.textBaseline='bottom';
  ctx.fillStyle=INK[8];
  ctx.fillText('drag \xb7 scroll \xb7 dblclick reset \xb7 WASD/arrows \xb7 Q/E zoom \xb7 Space=auto \xb7 shift+drag=pan',W/2,H-5);
  if(autoR){
    ctx.fillStyle=INK[9];
    ctx.fillText('\u27f3 auto',W-45,H-5);
  }
}
// The hover target nearest to (ex, ey) within its radius, or -1.
function hoverTarget(ex,ey){
  var b=-1,bd=1e18;
  for(var k=pp.length-1;k>=0;k--){
    var p=pp[k],dx=p.sx-ex,dy=p.sy-ey,q=dx*dx+dy*dy;
    if(q<900&&q<(p.r+10)*(p.r+10)&&q<bd){
      bd=q;
      b=p.i;
    }
  }
  return b;
}
// The card of point idx at the pointer: its label, then one row per axis
// named by the axis title (X, Y or Z without one).
function showCard(idx,px,py){
  while(tt.firstChild)tt.removeChild(tt.firstChild);
  var hd=document.createElement('b');
  hd.textContent=(CL.length&&uc)?CL[modulo(C[idx],CL.length)]:'Point '+(idx+1);
  tt.appendChild(hd);
  var rows=[[xl||'X',X[idx]],[yl||'Y',Y[idx]],[zl||'Z',Z[idx]]];
  for(var k=0;k<3;k++){
    if(k)tt.appendChild(document.createElement('br'));
    var s=document.createElement('span');
    s.textContent=rows[k][0]+': ';
    tt.appendChild(s);
    var v=document.createElement('span');
    v.className='tv';
    v.textContent=zqN(Number(rows[k][1]));
    tt.appendChild(v);
  }
  tt.className='c3t v'+(pin?' p':'');
  var x=px+16,y=py-14;
  if(x>W-175)x=px-182;
  if(y<0)y=py+22;
  tt.style.left=x+'px';
  tt.style.top=y+'px';
}
function hideCard(){
  if(!pin)tt.className='c3t';
}
function unpin(){
  pin=false;
  piI=-1;
  tt.className='c3t';
}
function reset(){
  yaw=0.785;
  pitch=0.6;
  zoom=Z0;
  panX=0;
  panY=0;
  velY=0;
  velP=0;
}
// Pointer, wheel, key and touch handling: a drag turns the camera (with
// Shift, or another button, it pans), a click pins the card under the
// pointer, the wheel zooms, a double-click resets.
function pointerAt(e){
  var b=cv.getBoundingClientRect();
  return[e.clientX-b.left,e.clientY-b.top];
}
function click(x,y,redraw){
  var i=hoverTarget(x,y);
  if(i>=0){
    pin=true;
    piI=i;
    showCard(i,x,y);
  }else unpin();
  if(redraw)renderFrame();
}
wr.addEventListener('mousedown',function(e){
  var p=pointerAt(e);
  lx=e.clientX;
  ly=e.clientY;
  if(e.shiftKey||e.button===1||e.button===2){
    dg=true;
    shiftDrag=true;
  }else{
    dg=true;
    shiftDrag=false;
    mv=false;
    dwX=e.clientX;
    dwY=e.clientY;
    velY=0;
    velP=0;
  }
  e.preventDefault();
});
window.addEventListener('mousemove',function(e){
  if(dg){
    var dx=e.clientX-lx,dy=e.clientY-ly;
    lx=e.clientX;
    ly=e.clientY;
    if(shiftDrag){
      panX+=dx;
      panY+=dy;
      renderFrame();
      return;
    }
    if(Math.abs(e.clientX-dwX)>3||Math.abs(e.clientY-dwY)>3)mv=true;
    velY=0.008*dx;
    velP=0.008*dy;
    yaw+=velY;
    pitch=clampP(pitch+velP);
    renderFrame();
    return;
  }
  if(pin)return;
  var p=pointerAt(e);
  if(p[0]<0||p[1]<0||p[0]>W||p[1]>H){
    hideCard();
    return;
  }
  var i=hoverTarget(p[0],p[1]);
  if(i>=0)showCard(i,p[0],p[1]);
  else hideCard();
});
window.addEventListener('mouseup',function(e){
  if(!dg)return;
  dg=false;
  if(shiftDrag){
    shiftDrag=false;
    return;
  }
  if(!mv){
    var p=pointerAt(e);
    click(p[0],p[1],true);
  }
});
wr.addEventListener('wheel',function(e){
  zoom=clampZ(zoom*(e.deltaY>0?1.08:0.93));
  renderFrame();
  e.preventDefault();
},{passive:false});
wr.addEventListener('dblclick',function(){
  reset();
  unpin();
  renderFrame();
});
wr.addEventListener('mouseleave',function(){
  hideCard();
});
wr.addEventListener('contextmenu',function(e){
  e.preventDefault();
});
document.addEventListener('keydown',function(e){
  var k=e.key;
  keys[k]=true;
  if(k==='Escape'&&pin){
    unpin();
    renderFrame();
  }else if(k===' '){
    autoR=!autoR;
    renderFrame();
    e.preventDefault();
  }else if(k==='='||k==='+'){
    zoom=Math.min(5,zoom*1.1);
    renderFrame();
  }else if(k==='-'){
    zoom=Math.max(0.3,zoom*0.9);
    renderFrame();
  }else if(k==='r'||k==='R'){
    reset();
    renderFrame();
  }
});
document.addEventListener('keyup',function(e){
  delete keys[e.key];
});
// Two fingers pinch to zoom; one finger turns the camera or pins a card.
function touchDistance(t){
  var dx=t[0].clientX-t[1].clientX,dy=t[0].clientY-t[1].clientY;
  return Math.sqrt(dx*dx+dy*dy);
}
var tsx=0,tsy=0;
wr.addEventListener('touchstart',function(e){
  var t=e.touches;
  if(t.length===2)t0d=touchDistance(t);
  else if(t.length===1){
    dg=true;
    shiftDrag=false;
    mv=false;
    lx=dwX=t[0].clientX;
    ly=dwY=t[0].clientY;
    velY=0;
    velP=0;
    var p=pointerAt(t[0]);
    tsx=p[0];
    tsy=p[1];
  }
  e.preventDefault();
},{passive:false});
wr.addEventListener('touchmove',function(e){
  var t=e.touches;
  if(t.length===2){
    if(t0d){
      var d=touchDistance(t);
      zoom=clampZ(zoom*(d/t0d));
      t0d=d;
      renderFrame();
    }
    e.preventDefault();
  }else if(t.length===1&&dg){
    var dx=t[0].clientX-lx,dy=t[0].clientY-ly;
    lx=t[0].clientX;
    ly=t[0].clientY;
    if(Math.abs(lx-dwX)>3||Math.abs(ly-dwY)>3)mv=true;
    velY=0.008*dx;
    velP=0.008*dy;
    yaw+=velY;
    pitch=clampP(pitch+velP);
    renderFrame();
    e.preventDefault();
  }
},{passive:false});
wr.addEventListener('touchend',function(e){
  if(e.touches.length)return;
  var was=dg;
  dg=false;
  t0d=0;
  if(was&&!mv)click(tsx,tsy,false);
});
// Each animation frame: auto-rotation, inertia and held keys.
function tick(){
  var ch=false;
  if(autoR&&!dg){
    yaw+=0.004;
    ch=true;
  }
  if(Math.abs(velY)>0.0003||Math.abs(velP)>0.0003){
    yaw+=velY;
    pitch=clampP(pitch+velP);
    velY*=fric;
    velP*=fric;
    ch=true;
  }
  if(keys.ArrowLeft||keys.a||keys.A){
    yaw-=kSpd;
    ch=true;
  }
  if(keys.ArrowRight||keys.d||keys.D){
    yaw+=kSpd;
    ch=true;
  }
  if(keys.ArrowUp||keys.w||keys.W){
    pitch=Math.min(1.47,pitch+kSpd);
    ch=true;
  }
  if(keys.ArrowDown||keys.s||keys.S){
    pitch=Math.max(-1.47,pitch-kSpd);
    ch=true;
  }
  if(keys.q||keys.Q){
    zoom=Math.min(5,zoom*1.015);
    ch=true;
  }
  if(keys.e||keys.E){
    zoom=Math.max(0.3,zoom*0.985);
    ch=true;
  }
  if(ch)renderFrame();
  requestAnimationFrame(tick);
}
// Renderers by mode; each one draws its marks farthest first.
// A ball's shadow on the floor: an ellipse at (x, y).
function shadow(x,y,rx,ry,alpha,ink){
  ctx.globalAlpha=alpha;
  ctx.beginPath();
  ctx.ellipse(x,y,rx,ry,0,0,TAU);
  ctx.fillStyle=ink;
  ctx.fill();
  ctx.globalAlpha=1;
}
function fartherFirst(a,b){
  return b.d-a.d;
}
// The globe: country outlines projected on a sphere.
var GLB=null,GLBX=null,GLBY=null;
function prepareGlobe(){
  var D=Math.PI/180,rs=[],mn=0;
  if(typeof MAP!=='undefined')for(var k=0;k<MAP.length;k++){
    var a=MAP[k],n=a.length>>1;
    if(n<3)continue;
    var q={n:n,cl:new Float64Array(n),sl:new Float64Array(n),cp:new Float64Array(n),sp:new Float64Array(n)};
    for(var j=0;j<n;j++){
      var lo=(-169.11+a[2*j]*0.0001*359.6)*D,la=(83.6-a[2*j+1]*0.0001*142.11)*D;
      q.cl[j]=Math.cos(lo);
      q.sl[j]=Math.sin(lo);
      q.cp[j]=Math.cos(la);
      q.sp[j]=Math.sin(la);
    }
    if(n>mn)mn=n;
    rs.push(q);
  }
  GLB=rs;
  GLBX=new Float64Array(mn);
  GLBY=new Float64Array(mn);
}
function drawGlobe(mx,my,sc){
  if(!GLB)prepareGlobe();
  var D=Math.PI/180,r=0.35*Math.min(W,H),cw=Math.cos(yaw),sw=Math.sin(yaw),kz=0.95*r,kp=r*Math.sin(pitch)*0.3;
  var g=ctx.createRadialGradient(mx,my,0.92*r,mx,my,1.18*r);
  g.addColorStop(0,'rgba(56,189,248,0.12)');
  g.addColorStop(0.5,'rgba(99,102,241,0.06)');
  g.addColorStop(1,'rgba(0,0,0,0)');
  circ(mx,my,1.18*r,g);
  var oc=isDark?['#1e3a5f','#0f2847','#0a1628']:['#bfdbfe','#93c5fd','#60a5fa'];
  g=ctx.createRadialGradient(mx-0.3*r,my-0.3*r,0.1*r,mx,my,r);
  g.addColorStop(0,oc[0]);
  g.addColorStop(0.5,oc[1]);
  g.addColorStop(1,oc[2]);
  circ(mx,my,r,g);
  function clip(){
    ctx.save();
    ctx.beginPath();
    ctx.arc(mx,my,r,0,TAU);
    ctx.clip();
  }
  clip();
  ctx.lineWidth=0.4;
  ctx.strokeStyle=isDark?'rgba(100,200,150,0.18)':'rgba(0,80,40,0.12)';
  for(var k=0;k<GLB.length;k++){
    var q=GLB[k],n=q.n,m=0,j;
    for(j=0;j<n;j++){
      var c=q.cl[j]*cw-q.sl[j]*sw,s=q.sl[j]*cw+q.cl[j]*sw,py=q.cp[j]*s;
      m+=py;
      GLBX[j]=mx-q.cp[j]*c*r;
      GLBY[j]=my-q.sp[j]*kz-py*kp;
    }
    m/=n;
    if(m<-0.15)continue;
    var t=Math.min(1,Math.max(0,(m+0.15)/1.15));
    ctx.beginPath();
    ctx.moveTo(GLBX[0],GLBY[0]);
    for(j=1;j<n;j++)ctx.lineTo(GLBX[j],GLBY[j]);
    ctx.closePath();
    ctx.fillStyle=isDark?'rgb('+Math.round(40+30*t)+','+Math.round(68+35*t)+','+Math.round(55+25*t)+')':'rgb('+Math.round(100+45*t)+','+Math.round(140+45*t)+','+Math.round(108+35*t)+')';
    ctx.fill();
    ctx.stroke();
  }
  ctx.restore();
  ctx.beginPath();
  ctx.arc(mx,my,r,0,TAU);
  ctx.lineWidth=1.5;
  ctx.strokeStyle=isDark?'rgba(56,189,248,0.35)':'rgba(0,0,0,0.15)';
  ctx.stroke();
  clip();
  ctx.lineWidth=0.4;
  ctx.strokeStyle=isDark?'rgba(56,189,248,0.07)':'rgba(0,0,0,0.04)';
  for(var a=-60;a<=60;a+=30){
    var f=a*D;
    ctx.beginPath();
    ctx.ellipse(mx,my-r*Math.sin(f)*0.95,r*Math.cos(f),0.15*r*Math.cos(f),0,0,TAU);
    ctx.stroke();
  }
  ctx.lineWidth=0.3;
  ctx.strokeStyle=isDark?'rgba(56,189,248,0.05)':'rgba(0,0,0,0.03)';
  for(var lo=0;lo<360;lo+=30){
    var L=lo*D+yaw,cL=Math.cos(L),sL=Math.sin(L),on=false;
    ctx.beginPath();
    for(var la=-90;la<=90;la+=5){
      var f=la*D,cp=Math.cos(f),py=cp*sL;
      if(py<-0.05){
        on=false;
        continue;
      }
      var x=mx-cp*cL*r,y=my-Math.sin(f)*kz-py*kp;
      if(on)ctx.lineTo(x,y);
      else ctx.moveTo(x,y);
      on=true;
    }
    ctx.stroke();
  }
  ctx.restore();
  var ks=[];
  for(var i=0;i<N;i++){
    var L=X[i]*D+yaw,f=Y[i]*D,cp=Math.cos(f),py=cp*Math.sin(L);
    if(py<-0.1)continue;
    ks.push({x:mx-cp*Math.cos(L)*r,y:my-Math.sin(f)*kz-py*kp,d:py,i:i});
  }
  ks.sort(function(u,v){
    return u.d-v.d;
  });
  for(var k=0;k<ks.length;k++){
    var p=ks[k],i=p.i,fr=Math.min(1,Math.max(0,(Z[i]-zmn)/zr)),col=PAL[slot(i)],c=hexToRgb(col),h=Math.max(4,fr*r*0.35),s=Math.max(4,3+5*fr),hy=p.y-h,top={x:p.x,y:hy};
    ctx.lineCap='round';
    seg(p,top,4,rgba(c,0.3));
    ctx.lineCap='butt';
    seg(p,top,2,col);
    g=ctx.createRadialGradient(p.x-0.3*s,hy-0.3*s,0,p.x,hy,s);
    g.addColorStop(0,rgb(shade(c,60)));
    g.addColorStop(0.6,col);
    g.addColorStop(1,rgba(c,0.5));
    circ(p.x,hy,s,g);
    circ(p.x-0.25*s,hy-0.25*s,0.25*s,'rgba(255,255,255,0.5)');
    pp.push({sx:p.x,sy:hy,i:i,r:s+3});
  }
}
// Scatter points as shaded balls (also the fallback of the WebGL path).
function drawScatter(mx,my,sc,noDraw){
  var rs=[];
  for(var i=0;i<N;i++){
    var p=project(nX(i),nY(i),nZ(i));
    if(p)rs.push({x:p.x,y:p.y,d:p.d,c:slot(i),i:i});
  }
  rs.sort(fartherFirst);
  var dlo=rs.length?rs[rs.length-1].d:1,dhi=rs.length?rs[0].d:2,dr=(dhi-dlo)||1,pin0=null;
  for(var k=0;k<rs.length;k++){
    var s=rs[k],r=Math.min(12,Math.max(4,10-6*(s.d-dlo)/dr)),col=PAL[s.c];
    if(!noDraw){
      var c=hexToRgb(col);
      shadow(s.x+1.5,s.y+0.4*r,1.2*r,0.3*r,isDark?0.12:0.08,'rgba(0,0,0,0.5)');
      var g=ctx.createRadialGradient(s.x-0.3*r,s.y-0.3*r,0,s.x,s.y,r);
      g.addColorStop(0,rgb(shade(c,70)));
      g.addColorStop(0.5,col);
      g.addColorStop(1,rgba(shade(c,-30),0.8));
      circ(s.x,s.y,r,g);
      circ(s.x-0.28*r,s.y-0.28*r,0.25*r,'rgba(255,255,255,0.55)');
      ctx.beginPath();
      ctx.arc(s.x,s.y,r,0,TAU);
      ctx.lineWidth=0.5;
      ctx.strokeStyle='rgba(255,255,255,0.1)';
      ctx.stroke();
    }
    pp.push({sx:s.x,sy:s.y,i:s.i,r:r});
    if(s.i===piI)pin0={x:s.x,y:s.y,r:r,c:col};
  }
  if(pin0)drawHalo(pin0.x,pin0.y,pin0.r,pin0.c);
}
// WebGL points for large scatters, drawn beneath the 2D frame.
var GL=null,glTried=false;
function initGL(){
  if(glTried)return!!GL;
  glTried=true;
  try{
    var c=document.createElement('canvas');
    c.width=W*dpr;
    c.height=H*dpr;
    var g=c.getContext('webgl',{alpha:true,antialias:false,premultipliedAlpha:false})||c.getContext('experimental-webgl',{alpha:true,premultipliedAlpha:false});
    if(!g)return false;
    function sd(t,s){
      var o=g.createShader(t);
      g.shaderSource(o,s);
      g.compileShader(o);
      return o;
    }
    var vs='attribute vec3 aP;attribute vec3 aC;uniform vec3 uE;uniform vec3 uF;uniform vec3 uR;uniform vec3 uU;uniform float uT;uniform float uA;uniform float uSX;uniform float uSY;uniform float uPS;uniform vec2 uPN;varying vec3 vC;'+'void main(){vec3 v=aP-uE;float d=dot(v,uF);vC=aC;if(d<0.001){gl_Position=vec4(2.0,2.0,2.0,1.0);gl_PointSize=1.0;return;}'+'float x=dot(v,uR)/(d*uT*uA)+uPN.x;float y=dot(v,uU)/(d*uT)+uPN.y;gl_Position=vec4(x*uSX,y*uSY,0.0,1.0);gl_PointSize=clamp(uPS/d,1.5,20.0);}';
    var fs='precision mediump float;varying vec3 vC;void main(){float r=length(gl_PointCoord-vec2(0.5));float e=1.0-smoothstep(0.42,0.5,r);if(e<0.001)discard;'+'float h=max(0.0,1.0-2.0*r);gl_FragColor=vec4(vC+0.22*h*h,e*(0.88+0.12*h));}';
    var pr=g.createProgram();
    g.attachShader(pr,sd(g.VERTEX_SHADER,vs));
    g.attachShader(pr,sd(g.FRAGMENT_SHADER,fs));
    g.linkProgram(pr);
    if(!g.getProgramParameter(pr,g.LINK_STATUS))return false;
    var P=new Float32Array(N*3),Q=new Float32Array(N*3);
    for(var i=0;i<N;i++){
      P[3*i]=nX(i);
      P[3*i+1]=nY(i);
      P[3*i+2]=nZ(i);
      var rc=hexToRgb(PAL[slot(i)]);
      Q[3*i]=rc[0]/255;
      Q[3*i+1]=rc[1]/255;
      Q[3*i+2]=rc[2]/255;
    }
    var bp=g.createBuffer();
    g.bindBuffer(g.ARRAY_BUFFER,bp);
    g.bufferData(g.ARRAY_BUFFER,P,g.STATIC_DRAW);
    var bc=g.createBuffer();
    g.bindBuffer(g.ARRAY_BUFFER,bc);
    g.bufferData(g.ARRAY_BUFFER,Q,g.STATIC_DRAW);
    var u={};
    ['uE','uF','uR','uU','uT','uA','uSX','uSY','uPS','uPN'].forEach(function(n){
      u[n]=g.getUniformLocation(pr,n);
    });
    GL={g:g,c:c,p:pr,bp:bp,bc:bc,aP:g.getAttribLocation(pr,'aP'),aC:g.getAttribLocation(pr,'aC'),u:u};
    return true;
  }catch(err){
    GL=null;
    return false;
  }
}
function drawScatterGL(mx,my,sc){
  if(!initGL()){
    drawScatter(mx,my,sc);
    return;
  }
  var o=GL,g=o.g,u=o.u,k=cam;
  g.viewport(0,0,W*dpr,H*dpr);
  g.clearColor(0,0,0,0);
  g.clear(g.COLOR_BUFFER_BIT);
  g.enable(g.BLEND);
  g.blendFunc(g.SRC_ALPHA,g.ONE_MINUS_SRC_ALPHA);
  g.disable(g.DEPTH_TEST);
  g.useProgram(o.p);
  g.uniform3f(u.uE,k.e[0],k.e[1],k.e[2]);
  g.uniform3f(u.uF,k.f[0],k.f[1],k.f[2]);
  g.uniform3f(u.uR,k.r[0],k.r[1],0);
  g.uniform3f(u.uU,k.u[0],k.u[1],k.u[2]);
  g.uniform1f(u.uT,k.t);
  g.uniform1f(u.uA,W/H);
  g.uniform1f(u.uSX,2*sc/W);
  g.uniform1f(u.uSY,2*sc/H);
  g.uniform1f(u.uPS,6*dpr);
  g.uniform2f(u.uPN,panX/sc,panY/sc);
  g.bindBuffer(g.ARRAY_BUFFER,o.bp);
  g.enableVertexAttribArray(o.aP);
  g.vertexAttribPointer(o.aP,3,g.FLOAT,false,0,0);
  g.bindBuffer(g.ARRAY_BUFFER,o.bc);
  g.enableVertexAttribArray(o.aC);
  g.vertexAttribPointer(o.aC,3,g.FLOAT,false,0,0);
  g.drawArrays(g.POINTS,0,N);
  ctx.drawImage(o.c,0,0,W,H);
  drawScatter(mx,my,sc,true);
}
// Every point seen from its foot on the plane of zero (f) to its top at
// its value (t), the farthest first.
function stems(){
  var rs=[],base=along(2,0);
  for(var i=0;i<N;i++){
    var x=nX(i),y=nY(i),f=project(x,y,base),t=project(x,y,along(2,Z[i]));
    if(f&&t)rs.push({f:f,t:t,d:t.d,c:slot(i),i:i});
  }
  return rs.sort(fartherFirst);
}
// Bars: one box per point from zero to its value.
function drawBars(mx,my,sc){
  var rs=stems();
  var dlo=rs.length?rs[rs.length-1].d:1,dhi=rs.length?rs[0].d:2,dr=(dhi-dlo)||1,pin0=null;
  ctx.lineCap='round';
  for(var k=0;k<rs.length;k++){
    var s=rs[k],f=s.f,t=s.t,bw=Math.min(12,Math.max(4,10-4*(s.d-dlo)/dr)),col=PAL[s.c],c=hexToRgb(col);
    ctx.beginPath();
    ctx.ellipse(f.x,f.y,2*bw,0.6*bw,0,0,TAU);
    ctx.fillStyle=rgba(c,isDark?0.18:0.1);
    ctx.fill();
    ctx.beginPath();
    ctx.moveTo(f.x+0.3*bw,f.y);
    ctx.lineTo(t.x+0.3*bw,t.y);
    ctx.lineWidth=bw+2;
    ctx.strokeStyle=rgba(shade(c,-30),0.5);
    ctx.stroke();
    var g=ctx.createLinearGradient(f.x-bw,f.y,t.x+bw,t.y);
    g.addColorStop(0,rgba(c,0.4));
    g.addColorStop(0.4,col);
    g.addColorStop(0.8,rgb(shade(c,50)));
    g.addColorStop(1,rgb(shade(c,80)));
    seg(f,t,bw,g);
    circ(t.x,t.y,0.6*bw,rgb(shade(c,50)));
    circ(t.x-0.2*bw,t.y-0.2*bw,0.3*bw,'rgba(255,255,255,0.65)');
    pp.push({sx:t.x,sy:t.y,i:s.i,r:bw+2});
    if(s.i===piI)pin0={x:t.x,y:t.y,c:col};
  }
  ctx.lineCap='butt';
  if(pin0)drawHalo(pin0.x,pin0.y,4,pin0.c);
}
// Lines through the points in order.
function drawLines(mx,my,sc){
  var rs=[];
  for(var i=0;i<N;i++){
    var p=project(nX(i),nY(i),nZ(i));
    if(p)rs.push({x:p.x,y:p.y,c:uc?modulo(C[i],10):0,i:i});
  }
  if(rs.length<2){
    if(rs.length===1)pp.push({sx:rs[0].x,sy:rs[0].y,i:rs[0].i,r:5});
    return;
  }
  ctx.lineCap='round';
  ctx.lineJoin='round';
  for(var ps=0;ps<2;ps++){
    ctx.globalAlpha=ps?1:0.18;
    for(var k=1;k<rs.length;k++){
      var a=rs[k-1],b=rs[k],ca=hexToRgb(PAL[a.c]),cb=hexToRgb(PAL[b.c]);
      if(ps){
        ca=shade(ca,45);
        cb=shade(cb,45);
      }
      var g=ctx.createLinearGradient(a.x,a.y,b.x,b.y);
      g.addColorStop(0,rgb(ca));
      g.addColorStop(1,rgb(cb));
      seg(a,b,ps?2:5,g);
    }
  }
  ctx.globalAlpha=1;
  var pin0=null,r=4.5;
  for(var k=0;k<rs.length;k++){
    var s=rs[k],col=PAL[s.c];
    circ(s.x,s.y,r,rgb(shade(hexToRgb(col),70)));
    circ(s.x-0.28*r,s.y-0.28*r,0.28*r,'rgba(255,255,255,0.52)');
    pp.push({sx:s.x,sy:s.y,i:s.i,r:r});
    if(s.i===piI)pin0={x:s.x,y:s.y,c:col};
  }
  ctx.lineCap='butt';
  if(pin0)drawHalo(pin0.x,pin0.y,r,pin0.c);
}
// The points grouped by a numeric key: the keys in ascending order and
// each key's points in drawing order.
function groupBy(keyOf){
  var groups={},keys=[];
  for(var i=0;i<N;i++){
    var key=keyOf(i);
    if(!groups[key]){
      groups[key]=[];
      keys.push(key);
    }
    groups[key].push(i);
  }
  keys.sort(function(a,b){
    return a-b;
  });
  return{keys:keys,groups:keys.map(function(key){
    return groups[key];
  })};
}
// Radar: one polygon per series on a ring.
function drawRadar(mx,my,sc){
  var series=groupBy(function(i){
    return uc?Math.round(C[i])||0:0;
  }),ks=series.keys;
  for(var q=0;q<ks.length;q++){
    var idx=series.groups[q].slice().sort(function(a,b){
      return Math.atan2(Z[a],X[a])-Math.atan2(Z[b],X[b])||a-b;
    });
    var col=PAL[modulo(ks[q],10)],c=hexToRgb(col),pts=[],bs=[];
    for(var k=0;k<idx.length;k++){
      var i=idx[k],p=project(nX(i),nY(i),nZ(i)),b=project(nX(i),-0.5,nZ(i));
      if(p){
        p.i=i;
        pts.push(p);
      }
      if(b&&p)bs.push([b,p]);
    }
    if(pts.length<3)continue;
    if(bs.length===pts.length){
      poly(bs.map(function(e){
        return e[0];
      }));
      ctx.closePath();
      ctx.fillStyle=rgba(c,0.06);
      ctx.fill();
      for(var k=0;k<bs.length;k++)seg(bs[k][0],bs[k][1],1,rgba(c,0.18));
    }
    var top=1e18,bot=-1e18;
    for(var k=0;k<pts.length;k++){
      top=Math.min(top,pts[k].y);
      bot=Math.max(bot,pts[k].y);
    }
    var g=ctx.createLinearGradient(0,top,0,bot===top?top+1:bot);
    g.addColorStop(0,rgba(shade(c,40),0.38));
    g.addColorStop(1,rgba(c,0.12));
    poly(pts);
    ctx.closePath();
    ctx.fillStyle=g;
    ctx.fill();
    ctx.lineJoin='round';
    ctx.globalAlpha=0.15;
    ctx.lineWidth=8;
    ctx.strokeStyle=col;
    ctx.stroke();
    ctx.globalAlpha=1;
    ctx.lineWidth=2.5;
    ctx.stroke();
    ctx.lineWidth=1;
    ctx.strokeStyle=rgba(shade(c,80),0.5);
    ctx.stroke();
    for(var k=0;k<pts.length;k++){
      var p=pts[k],o=1.25,gd=ctx.createRadialGradient(p.x-o,p.y-o,0,p.x,p.y,5);
      gd.addColorStop(0,rgb(shade(c,40)));
      gd.addColorStop(0.7,col);
      gd.addColorStop(1,rgba(c,0.6));
      circ(p.x,p.y,5,gd);
      circ(p.x-o,p.y-o,1.25,'rgba(255,255,255,0.5)');
      pp.push({sx:p.x,sy:p.y,i:p.i,r:7});
    }
  }
}
// Lollipops: a stem with a ball at its end; dumbbells join two balls.
function drawLollipops(mx,my,sc){
  var rs=stems(),pin0=null;
  ctx.lineCap='round';
  for(var k=0;k<rs.length;k++){
    var s=rs[k],col=PAL[s.c],c=hexToRgb(col);
    seg(s.f,s.t,4,rgba(c,0.2));
    seg(s.f,s.t,1.8,col);
    ball(s.t.x,s.t.y,10,rgb(shade(c,60)),col,rgba(c,0.5),3,0.55);
    pp.push({sx:s.t.x,sy:s.t.y,i:s.i,r:12});
    if(s.i===piI)pin0={x:s.t.x,y:s.t.y,c:col};
  }
  ctx.lineCap='butt';
  if(pin0)drawHalo(pin0.x,pin0.y,8,pin0.c);
}
function drawDumbbells(mx,my,sc){
  var rs=[];
  for(var i=0;i<N;i++){
    var ny=nY(i),h=0.12*ny,s=project(along(0,X[i]),ny,h),e=project(along(0,Z[i]),ny,h);
    if(s&&e)rs.push({s:s,e:e,d:(s.d+e.d)/2,c:slot(i),i:i});
  }
  rs.sort(fartherFirst);
  ctx.lineCap='round';
  for(var k=0;k<rs.length;k++){
    var o=rs[k],col=PAL[o.c],c=hexToRgb(col);
    seg(o.s,o.e,5,rgba(c,0.25));
    seg(o.s,o.e,2.5,col);
    var li=rgb(shade(c,60));
    ball(o.s.x,o.s.y,9,li,'#60a5fa','rgba(96,165,250,0.5)',2.25,0.5);
    ball(o.e.x,o.e.y,9,li,'#f472b6','rgba(244,114,182,0.5)',2.25,0.5);
    pp.push({sx:(o.s.x+o.e.x)/2,sy:(o.s.y+o.e.y)/2,i:o.i,r:12});
  }
  ctx.lineCap='butt';
}
// Density curves as filled strips (KDE, violins, ridges).
function strips(dy){
  var rows=groupBy(function(i){
    return Math.floor(Y[i]*1000+0.5);
  }).groups;
  var out=[],o=dy?dy(rows.length):0;
  for(var r=0;r<rows.length;r++){
    var idx=rows[r].sort(function(a,b){
      return X[a]-X[b]||a-b;
    });
    if(idx.length<2)continue;
    var mid=idx[idx.length>>1],p=project(nX(mid),nY(mid)+o,0);
    out.push({idx:idx,rank:r,mid:mid,d:p?p.d:r});
  }
  out.sort(fartherFirst);
  return{s:out,n:rows.length};
}
function mixColour(a,b,s){
  return[Math.round(a[0]+(b[0]-a[0])*s),Math.round(a[1]+(b[1]-a[1])*s),Math.round(a[2]+(b[2]-a[2])*s)];
}
// The points of a strip's edge moved by off along Y, on the curve or on the floor.
function stripEdge(idx,off,onCurve){
  var out=[];
  for(var k=0;k<idx.length;k++){
    var i=idx[k],p=project(nX(i),nY(i)+off,onCurve?nZ(i):-0.5);
    if(p)out.push(p);
  }
  return out;
}
// A strip's body in layers from its back (f=0) to its front (f=1).
function stripLayers(idx,dT,layers,fillOf){
  for(var l=0;l<layers;l++){
    var f=l/(layers-1),off=dT*(f-0.5),floor=stripEdge(idx,off,false),curve=stripEdge(idx,off,true);
    if(floor.length<2||curve.length<2)continue;
    poly(floor.concat(curve.reverse()));
    ctx.closePath();
    ctx.fillStyle=fillOf(f);
    ctx.fill();
  }
}
// The strip's top between its front and back edges, shaded by the stops.
function stripTop(front,back,stops){
  if(front.length<2||back.length<2)return;
  var g=ctx.createLinearGradient(front[0].x,front[0].y,back[0].x,back[0].y);
  for(var k=0;k<stops.length;k++)g.addColorStop(stops[k][0],stops[k][1]);
  poly(front.concat(back.slice().reverse()));
  ctx.closePath();
  ctx.fillStyle=g;
  ctx.fill();
}
// The front edge drawn with a glow, its line and a light inner line; its
// middle is where the strip's card is found.
function glowEdge(front,st,col,glowWidth,glowAlpha,width,innerWidth,innerInk){
  poly(front);
  ctx.globalAlpha=glowAlpha;
  ctx.lineWidth=glowWidth;
  ctx.strokeStyle=col;
  ctx.stroke();
  ctx.globalAlpha=1;
  ctx.lineWidth=width;
  ctx.stroke();
  ctx.lineWidth=innerWidth;
  ctx.strokeStyle=innerInk;
  ctx.stroke();
  var m=front[front.length>>1];
  pp.push({sx:m.x,sy:m.y,i:st.mid,r:12});
}
function drawKde(mx,my,sc){
  var S=strips(),dT=Math.min(0.28,0.75/Math.max(S.n-1,1));
  ctx.lineCap='round';
  ctx.lineJoin='round';
  for(var q=0;q<S.s.length;q++){
    var st=S.s[q],idx=st.idx,col=PAL[st.rank%10],c=hexToRgb(col),dk=shade(c,-75),li=shade(c,90);
    stripLayers(idx,dT,20,function(f){
      return rgba(mixColour(dk,c,0.18+0.82*f),0.48+0.45*f);
    });
    var fr=stripEdge(idx,dT/2,true),bk=stripEdge(idx,-dT/2,true);
    stripTop(fr,bk,[[0,rgba(li,0.95)],[1,rgba([Math.round(c[0]*0.6),Math.round(c[1]*0.6),Math.round(c[2]*0.6)],0.55)]]);
    if(fr.length>=2)glowEdge(fr,st,col,10,0.12,2.5,1,rgba(li,0.68));
  }
  ctx.lineCap='butt';
  ctx.lineJoin='miter';
}
function drawViolins(mx,my,sc){
  var S=strips(),RG=14;
  for(var q=0;q<S.s.length;q++){
    var st=S.s[q],idx=st.idx,col=PAL[st.rank%10],c=hexToRgb(col),dk=shade(c,-80),li=shade(c,90),rings=[],ax=[];
    for(var k=0;k<idx.length;k++){
      var i=idx[k],nx=nX(i),ny=nY(i),r=Math.max(0.006,0.21*(Z[i]-zmn)/zr),ring=[];
      for(var j=0;j<RG;j++){
        var a=TAU*j/RG;
        ring.push(project(nx,ny+r*Math.sin(a),r*Math.cos(a)));
      }
      rings.push(ring);
      ax.push(project(nx,ny,0));
    }
    var sl=[];
    for(var j=0;j<RG;j++){
      var a=TAU*(j+0.5)/RG;
      sl.push({j:j,a:a,v:Math.cos(yaw-a)});
    }
    sl.sort(function(u,v){
      return u.v-v.v;
    });
    for(var w=0;w<RG;w++){
      var j=sl[w].j,j1=(j+1)%RG,a=sl[w].a,L=Math.max(0,(0.75*Math.cos(yaw-a)+0.25*Math.sin(a)*Math.sin(pitch)+1)*0.5),cc=mixColour(dk,c,0.12+0.82*L);
      if(L>0.82){
        var up=Math.round((L-0.82)/0.18*65);
        cc=[Math.min(255,cc[0]+up),Math.min(255,cc[1]+up),Math.min(255,cc[2]+up)];
      }
      ctx.beginPath();
      for(var k=0;k+1<rings.length;k++){
        var p0=rings[k][j],p1=rings[k][j1],p2=rings[k+1][j1],p3=rings[k+1][j];
        if(!p0||!p1||!p2||!p3)continue;
        ctx.moveTo(p0.x,p0.y);
        ctx.lineTo(p1.x,p1.y);
        ctx.lineTo(p2.x,p2.y);
        ctx.lineTo(p3.x,p3.y);
        ctx.closePath();
      }
      ctx.fillStyle=rgba(cc,0.95);
      ctx.fill();
    }
    var cap=function(k,fs){
      var o=ax[k];
      if(!o)return;
      ctx.beginPath();
      for(var j=0;j<RG;j++){
        var p=rings[k][j],p1=rings[k][(j+1)%RG];
        if(!p||!p1)continue;
        ctx.moveTo(o.x,o.y);
        ctx.lineTo(p.x,p.y);
        ctx.lineTo(p1.x,p1.y);
        ctx.closePath();
      }
      ctx.fillStyle=fs;
      ctx.fill();
    };
    cap(0,rgba(dk,0.82));
    cap(rings.length-1,rgba(li,0.72));
    var mid=st.mid,hp=project(nX(mid),nY(mid),Math.max(0.006,0.21*(Z[mid]-zmn)/zr));
    if(hp)pp.push({sx:hp.x,sy:hp.y,i:mid,r:15});
  }
}
// Boxes and faces for the ridges, funnels, stacks and candles.
function quad(a,b,c,d,fs){
  poly([a,b,c,d]);
  ctx.closePath();
  ctx.fillStyle=fs;
  ctx.fill();
}
// A box from z0 to z1 (either way round): c its lower corners, t its
// upper ones.
function box3(x0,x1,y0,y1,z0,z1){
  if(z0>z1){
    var zt=z0;
    z0=z1;
    z1=zt;
  }
  var c=[project(x0,y0,z0),project(x1,y0,z0),project(x1,y1,z0),project(x0,y1,z0)],t=[project(x0,y0,z1),project(x1,y0,z1),project(x1,y1,z1),project(x0,y1,z1)];
  for(var k=0;k<4;k++)if(!c[k]||!t[k])return null;
  return{c:c,t:t};
}
function topFace(t,c0,c1,st,lw){
  var g=ctx.createLinearGradient(t[0].x,t[0].y,t[2].x,t[2].y);
  g.addColorStop(0,c0);
  g.addColorStop(1,c1);
  poly(t);
  ctx.closePath();
  fillAndStroke(g,lw,st);
}
function topMid(t){
  return[(t[0].x+t[2].x)/2,(t[0].y+t[2].y)/2];
}
function drawRidges(mx,my,sc){
  var dT=0,S=strips(function(n){
    dT=Math.min(0.32,0.88/Math.max(n-1,1));
    return-0.4*dT;
  });
  ctx.lineCap='round';
  ctx.lineJoin='round';
  for(var q=0;q<S.s.length;q++){
    var st=S.s[q],idx=st.idx,col=PAL[modulo(st.rank,10)],c=hexToRgb(col),dk=shade(c,-80),li=shade(c,90);
    stripLayers(idx,dT,22,function(f){
      return rgba(mixColour(dk,c,0.12+0.88*f),0.93);
    });
    var fr=stripEdge(idx,dT/2,true),bk=stripEdge(idx,-dT/2,true);
    stripTop(fr,bk,[[0,rgba(li,0.97)],[0.55,rgba(c,0.82)],[1,rgba([Math.round(c[0]/2),Math.round(c[1]/2),Math.round(c[2]/2)],0.5)]]);
    var cap=function(i,fs){
      var x=nX(i),y=nY(i),z=nZ(i),a=project(x,y+dT/2,z),b=project(x,y-dT/2,z),e=project(x,y-dT/2,-0.5),h=project(x,y+dT/2,-0.5);
      if(a&&b&&e&&h)quad(a,b,e,h,fs);
    };
    cap(idx[0],rgba(dk,0.68));
    cap(idx[idx.length-1],rgba(mixColour(dk,c,0.5),0.55));
    if(fr.length)glowEdge(fr,st,col,14,0.14,3,1.2,rgba(li,0.72));
  }
  ctx.lineCap='butt';
  ctx.lineJoin='miter';
}
// A pie of extruded slices; the sunburst's rings.
function drawPie(mx,my,sc){
  var tot=0;
  for(var k=0;k<N;k++)tot+=Math.max(0,Z[k]);
  if(!(tot>0))return;
  var rd=Math.max(0,0.28*Math.min(W,H)),dp=0.35*sc*0.6,tf=0.85*Math.cos(pitch)+0.15,sl=[],a0=0;
  for(var k=0;k<N;k++){
    var a1=a0+Math.max(0,Z[k])/tot*TAU,m=(a0+a1)/2;
    sl.push({k:k,a0:a0,a1:a1,m:m,f:-Math.sin(m+yaw)*Math.sin(pitch)+0.001*Math.cos(m)});
    a0=a1;
  }
  sl.sort(function(a,b){
    return(a.f-b.f)||(a.k-b.k);
  });
  var P=function(a,y){
    return{x:mx+rd*Math.cos(a),y:my+y+rd*tf*Math.sin(a)};
  };
  for(var q=0;q<sl.length;q++){
    var s=sl[q],col=PAL[slot(s.k)],c=hexToRgb(col),dk=shade(c,-55),li=shade(c,70),sp=s.a1-s.a0;
    for(var l=0;l<20;l++){
      var y0=dp*(0.5-l/20),y1=dp*(0.5-(l+1)/20),pts=[];
      for(var j=0;j<=28;j++)pts.push(P(s.a0+sp*j/28,y0));
      for(var j=28;j>=0;j--)pts.push(P(s.a0+sp*j/28,y1));
      poly(pts);
      ctx.closePath();
      ctx.fillStyle=rgba(mixColour(dk,c,0.45+0.45*(1-l/20)),0.92);
      ctx.fill();
    }
    var ct={x:mx,y:my-dp/2},cb={x:mx,y:my+dp/2};
    quad(P(s.a0,-dp/2),P(s.a0,dp/2),cb,ct,rgba(dk,0.7));
    quad(P(s.a1,-dp/2),P(s.a1,dp/2),cb,ct,rgba(dk,0.6));
    var g=ctx.createRadialGradient(mx-0.2*rd,ct.y-0.15*rd,0,mx,ct.y,rd);
    g.addColorStop(0,rgb(li));
    g.addColorStop(0.5,col);
    g.addColorStop(1,rgb(dk));
    ctx.beginPath();
    ctx.moveTo(mx,ct.y);
    ctx.ellipse(mx,ct.y,rd,rd*tf,0,s.a0,s.a1);
    ctx.closePath();
    ctx.fillStyle=g;
    ctx.fill();
    ctx.lineWidth=1;
    ctx.strokeStyle='rgba(255,255,255,0.15)';
    ctx.stroke();
    pp.push({sx:mx+0.6*rd*Math.cos(s.m),sy:ct.y+0.6*rd*tf*Math.sin(s.m),i:s.k,r:0.25*rd});
  }
}
function drawSunburst(mx,my,sc){
  var rd=Math.max(0,0.3*Math.min(W,H)),tf=0.85*Math.cos(pitch)+0.15,rg={},mR=0;
  for(var i=0;i<N;i++){
    var r=Math.round(Y[i]);
    if(!rg[r])rg[r]=[];
    rg[r].push(i);
    if(r>mR)mR=r;
  }
  var arc=function(a0,a1,r,y,m,back){
    var o=[];
    for(var j=0;j<m;j++){
      var a=a0+(a1-a0)*(back?m-1-j:j)/(m-1);
      o.push({x:mx+r*Math.cos(a),y:my+y+r*tf*Math.sin(a)});
    }
    return o;
  };
  var band=function(a0,a1,r0,y0,r1,y1,m,fs){
    poly(arc(a0,a1,r0,y0,m,false).concat(arc(a0,a1,r1,y1,m,true)));
    ctx.closePath();
    ctx.fillStyle=fs;
    ctx.fill();
  };
  for(var r=0;r<=mR;r++){
    var ids=rg[r];
    if(!ids)continue;
    var tot=0;
    for(var k=0;k<ids.length;k++)tot+=Math.max(0,Z[ids[k]]);
    if(!(tot>0))continue;
    var iR=0.88*rd*r/(mR+1)+0.09*rd,oR=0.88*rd*(r+1)/(mR+1)+0.09*rd,rH=0.19*sc*(mR-r+1),a0=0;
    for(var k=0;k<ids.length;k++){
      var i=ids[k],a1=a0+Math.max(0,Z[i])/tot*TAU,col=PAL[slot(i)],c=hexToRgb(col),li=shade(c,65),dk=shade(c,-65);
      for(var l=0;l<18;l++){
        var h=-rH*l/17;
        band(a0,a1,oR,h,iR,h,25,rgba(mixColour(dk,c,0.1+0.9*l/17),0.9));
      }
      band(a0,a1,oR,-rH,oR,0,27,rgba(dk,0.65));
      band(a0,a1,iR,-rH,iR,0,27,rgba(mixColour(dk,c,0.5),0.45));
      var m=(a0+a1)/2,mr=(iR+oR)/2,cx=mx+mr*Math.cos(m),cy=my-rH+mr*tf*Math.sin(m),g=ctx.createRadialGradient(cx-0.22*mr,cy-10,0,cx,cy,0.65*mr);
      g.addColorStop(0,rgb(li));
      g.addColorStop(0.45,col);
      g.addColorStop(1,rgb(dk));
      band(a0,a1,oR,-rH,iR,-rH,25,g);
      ctx.lineWidth=0.8;
      ctx.strokeStyle='rgba(255,255,255,0.18)';
      ctx.stroke();
      pp.push({sx:cx,sy:cy,i:i,r:10});
      a0=a1;
    }
  }
}
// Funnel steps as stacked frusta.
function drawFunnel(mx,my,sc){
  if(!N)return;
  var tot=Z[0]||1,ord=[];
  for(var k=0;k<N;k++){
    if(Z[k]>tot)tot=Z[k];
    ord.push(k);
  }
  ord.sort(function(a,b){
    return(Z[b]-Z[a])||(a-b);
  });
  var rd=Math.max(0,0.26*Math.min(W,H)),tf=0.85*Math.cos(pitch)+0.15,sH=0.85/N;
  for(var q=0;q<N;q++){
    var k=ord[q],yT=-0.4+q*sH,pT=project(0,yT,0),pB=project(0,yT+0.9*sH,0);
    if(!pT||!pB)continue;
    var rT=Math.max(0,rd*Z[k]/tot),rB=Math.max(0,q+1<N?rd*Z[ord[q+1]]/tot:0.4*rT),cT=pT.y,cB=pB.y,col=PAL[slot(k)],c=hexToRgb(col),li=shade(c,60),dk=shade(c,-40);
    for(var l=0;l<10;l++){
      var f=l/10,d=(f-0.5)*0.15*sc,ox=mx+Math.cos(yaw)*0.08*d,rt=Math.max(0,rT+0.1*d),rb=Math.max(0,rB+0.1*d),m=0.6+0.3*(1-f);
      ctx.beginPath();
      ctx.ellipse(ox,cT-0.3*d,rt,rt*tf*0.5,0,0,TAU);
      ctx.lineTo(ox+rb,cB-0.3*d);
      ctx.ellipse(ox,cB-0.3*d,rb,rb*tf*0.5,0,0,Math.PI);
      ctx.closePath();
      ctx.fillStyle=rgba([Math.round(c[0]*m),Math.round(c[1]*m),Math.round(c[2]*m)],0.5);
      ctx.fill();
    }
    var g=ctx.createRadialGradient(mx-0.2*rT,cT-0.15*rT,0,mx,cT,rT);
    g.addColorStop(0,rgb(li));
    g.addColorStop(0.6,col);
    g.addColorStop(1,rgb(dk));
    ctx.beginPath();
    ctx.ellipse(mx,cT,rT,rT*tf*0.5,0,0,TAU);
    ctx.fillStyle=g;
    ctx.fill();
    ctx.lineWidth=0.8;
    ctx.strokeStyle='rgba(255,255,255,0.12)';
    ctx.stroke();
    pp.push({sx:mx,sy:(cT+cB)/2,i:k,r:0.5*rT});
  }
}
// Stacked columns, one per label: positive values stack up from zero and
// negative ones down from it.
var _stk=null;
function stackedColumns(){
  if(!_stk)_stk=groupBy(function(i){
    return Math.round(X[i]*1000);
  }).groups;
  return _stk;
}
function drawStacks(mx,my,sc){
  var S=stackedColumns(),K=S.length,w=0.42/K,bl=[];
  for(var r=0;r<K;r++){
    var idx=S[r],nx=r/(K>1?K-1:1)-0.5,up=0,down=0;
    for(var k=0;k<idx.length;k++){
      var i=idx[k],v=Z[i],from=v<0?down:up,to=from+v,b=box3(nx-w,nx+w,-w,w,along(2,from),along(2,to));
      if(v<0)down=to;
      else up=to;
      if(!b)continue;
      b.d=(b.t[0].d+b.t[2].d)/2;
      b.i=i;
      b.col=PAL[uc?modulo(C[i],10):modulo(k,10)];
      bl.push(b);
    }
  }
  bl.sort(fartherFirst);
  for(var q=0;q<bl.length;q++){
    var b=bl[q],c=hexToRgb(b.col),dk=shade(c,-35);
    quad(b.c[0],b.t[0],b.t[3],b.c[3],rgb(dk));
    quad(b.c[1],b.t[1],b.t[2],b.c[2],rgb(mixColour(c,dk,0.5)));
    topFace(b.t,rgb(shade(c,50)),b.col,'rgba(255,255,255,0.08)',0.5);
    var m=topMid(b.t);
    pp.push({sx:m[0],sy:m[1],i:b.i,r:8});
  }
}
// Candles: a body between open and close, a wick from low to high.
function drawCandles(mx,my,sc){
  var n=Math.floor(N/4),w=0.3/n,e=0.8*w,bl=[],zv=function(v){
    return-0.5+(v-xmn)/xr*0.7;
  };
  for(var k=0;k<n;k++){
    var o=X[4*k],h=X[4*k+1]||o,l=X[4*k+2]||o,cl=X[4*k+3]||o,nx=k/(n>1?n-1:1)-0.5,b=box3(nx-w,nx+w,-e,e,zv(Math.min(o,cl)),zv(Math.max(o,cl)));
    if(!b)continue;
    b.w0=project(nx,0,zv(l));
    b.w1=project(nx,0,zv(h));
    b.col=cl>=o?'#22c55e':'#ef4444';
    b.d=(b.c[0].d+b.t[2].d)/2;
    b.i=4*k;
    bl.push(b);
  }
  bl.sort(fartherFirst);
  for(var q=0;q<bl.length;q++){
    var b=bl[q],c=hexToRgb(b.col),li=shade(c,55),dk=shade(c,-50),bc=b.c,t=b.t;
    if(b.w0&&b.w1)seg(b.w0,b.w1,2,b.col);
    quad(bc[0],t[0],t[3],bc[3],rgb(dk));
    quad(bc[1],t[1],t[2],bc[2],rgb(mixColour(c,dk,0.5)));
    quad(bc[0],t[0],t[1],bc[1],rgb(mixColour(c,li,0.5)));
    quad(bc[2],t[2],t[3],bc[3],rgb([Math.round((c[0]+0.7*dk[0])/1.7),Math.round((c[1]+0.7*dk[1])/1.7),Math.round((c[2]+0.7*dk[2])/1.7)]));
    topFace(t,rgb(li),b.col,'rgba(255,255,255,0.1)',0.6);
    var m=topMid(t);
    pp.push({sx:m[0],sy:m[1],i:b.i,r:10});
  }
}
// Bubbles sized by S when the page declares it.
function drawBubbles(mx,my,sc){
  var hs=typeof S!=='undefined',rs=[];
  for(var i=0;i<N;i++){
    var p=project(nX(i),nY(i),nZ(i));
    if(!p)continue;
    var s=hs&&i<S.length?S[i]:NaN;
    rs.push({x:p.x,y:p.y,d:p.d,z:isFinite(s)?0.3+0.7*s:0.5,c:slot(i),i:i});
  }
  rs.sort(fartherFirst);
  var dlo=rs.length?rs[rs.length-1].d:1,dhi=rs.length?rs[0].d:2,dr=(dhi-dlo)||1,pin0=null;
  for(var k=0;k<rs.length;k++){
    var s=rs[k],r=Math.min(32,Math.max(6,28*s.z*(1-0.3*(s.d-dlo)/dr))),col=PAL[s.c],c=hexToRgb(col);
    shadow(s.x+2,s.y+0.5*r,1.3*r,0.35*r,isDark?0.15:0.1,'rgba(0,0,0,0.4)');
    var g=ctx.createRadialGradient(s.x-0.35*r,s.y-0.35*r,0.05*r,s.x,s.y,r);
    g.addColorStop(0,'rgba(255,255,255,0.92)');
    g.addColorStop(0.15,rgb(shade(c,80)));
    g.addColorStop(0.5,col);
    g.addColorStop(0.85,rgba(shade(c,-40),0.9));
    g.addColorStop(1,rgba(shade(c,-70),0.6));
    circ(s.x,s.y,r,g);
    circ(s.x-0.3*r,s.y-0.35*r,0.2*r,'rgba(255,255,255,0.6)');
    circ(s.x-0.15*r,s.y-0.2*r,0.35*r,'rgba(255,255,255,0.25)');
    pp.push({sx:s.x,sy:s.y,i:s.i,r:r});
    if(s.i===piI)pin0={x:s.x,y:s.y,r:r,c:col};
  }
  if(pin0)drawHalo(pin0.x,pin0.y,pin0.r,pin0.c);
}
// Heatmap columns from zero to their value, coloured by their place in the
// data's range.
function heatColour(v){
  var t;
  if(v<0.25){
    t=4*v;
    return[Math.round(15+70*t),Math.round(20+100*t),Math.round(80+140*t)];
  }
  if(v<0.5){
    t=4*(v-0.25);
    return[Math.round(85+80*t),Math.round(120+60*t),Math.round(220-40*t)];
  }
  if(v<0.75){
    t=4*(v-0.5);
    return[Math.round(165+70*t),Math.round(180-50*t),Math.round(180-100*t)];
  }
  t=4*(v-0.75);
  return[Math.round(235+20*t),Math.round(130-60*t),Math.round(80-50*t)];
}
function drawHeatmap(mx,my,sc){
  var nr=Math.round(ymx-ymn+1)||1,nc=Math.round(xmx-xmn+1)||1,bw=0.85/nc,bh=0.85/nr,bl=[];
  for(var i=0;i<N;i++){
    var nx=nX(i),ny=nY(i),v=(Z[i]-zmn)/zr;
    v=v<0?0:(v>1?1:v);
    var b=box3(nx-bw/2,nx+bw/2,ny-bh/2,ny+bh/2,along(2,0),along(2,Z[i]));
    if(!b)continue;
    b.d=(b.t[0].d+b.t[1].d+b.t[2].d+b.t[3].d)/4;
    b.i=i;
    b.rgb=heatColour(v);
    bl.push(b);
  }
  bl.sort(fartherFirst);
  for(var q=0;q<bl.length;q++){
    var b=bl[q],c=b.rgb,li=shade(c,50),dk=shade(c,-30),bc=b.c,t=b.t;
    quad(bc[0],t[0],t[3],bc[3],rgb(dk));
    quad(bc[1],t[1],t[2],bc[2],rgb(mixColour(c,dk,0.5)));
    quad(bc[0],t[0],t[1],bc[1],rgb(mixColour(c,li,0.5)));
    topFace(t,rgb(li),rgb(c),'rgba(255,255,255,0.08)',0.5);
    var m=topMid(t);
    pp.push({sx:m[0],sy:m[1],i:b.i,r:8});
  }
}
// The first frame, then the animation loop.
var RENDERERS={0:drawScatterGL,1:drawBars,2:drawLines,3:drawRadar,4:drawLollipops,5:drawKde,6:drawRidges,7:drawPie,8:drawViolins,9:drawHeatmap,10:drawCandles,11:drawDumbbells,12:drawFunnel,13:drawSunburst,14:drawStacks,15:drawGlobe,16:drawBubbles};
renderFrame();
requestAnimationFrame(tick);

