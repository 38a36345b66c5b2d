// The page scripts' copy of the kit's number forms, so that every number a
// page script writes (hover cards, re-laid ticks, selection statistics)
// reads as the SVG writes it:
//   zq2(v)  the two-decimal form (push_fixed2): |v|*100+0.5 while the
//           hundredths count is exact, else the shortest round trip (NaN
//           "0.00", infinities the largest count, as the kit);
//   zqS(v)  the shortest round-trip text (append_shortest_number);
//   zqG(v)  three significant digits (push_axis_number): 2e-6, 1.23M, in
//           the form of the rounded value (0.001, 1B, never 10e-4, 1000M);
//   zqN(v)  one value's text (push_value_text): two decimals where they
//           read as the value, else zqG;
//   zqF(x, d) toFixed with exact ties to even, as the kit's fixed digits;
//   zqU(largest, step) the general axis form {u: unit, s: suffix, p: the
//           unit's power of ten, d: decimals}; zqP(m) that power for one
//           magnitude, zqE(text) the power of a decimal text's first digit.
// Declarations only, short because every page carries them; the scripts
// that print numbers include them where they stand.
function zqF(x,d){
  var s=x.toFixed(d),a=Math.abs(x),t=a.toFixed(d+1),e;
  if(a<1e21&&/5$/.test(t)&&/^0*$/.test((e=a.toFixed(100)).slice(e.indexOf('.')+d+2))){
    t=t.slice(0,-1).replace(/\.$/,'');
    if(t.slice(-1)%2===0)return(x<0?'-':'')+t;
  }
  return s;
}
function zqS(v){
  if(v===0)return 1/v<0?'-0':'0';
  if(!isFinite(v))return v!==v?'NaN':v<0?'-inf':'inf';
  var x=v.toExponential(),k=x.indexOf('e'),e=+x.slice(k+1);
  return e>15||e<-5?x.slice(0,k)+'e'+e:String(v);
}
function zq2(v){
  var h=Math.abs(v)*100+.5,c,w;
  if(!(h<9007199254740992))return v!==v?'0.00':isFinite(v)?zqS(v):(v<0?'-':'')+'184467440737095516.15';
  c=Math.floor(h);
  w=Math.floor(c/100);
  c-=w*100;
  return(v<0?'-':'')+w+(c<10?'.0':'.')+c;
}
function zqU(L,st){
  var u=1,s='',p=0,e,r;
  if(L>=1e4&&L<1e15){
    e=L>=1e12?3:L>=1e9?2:L>=1e6?1:0;
    u=[1e3,1e6,1e9,1e12][e];
    s='kMBT'.charAt(e);
    p=3*e+3;
  }else if(L>=1e15||L>0&&L<1e-3){
    e=Math.floor(Math.log10(L));
    u=+('1e'+e);
    s='e'+e;
    p=e;
  }
  r=st/u;
  return{u:u,s:s,p:p,d:r>0?Math.min(15,Math.max(0,Math.ceil(-Math.log10(r)-1e-9))):0};
}
function zqE(s){
  var p=s.indexOf('.'),i,c;
  if(p<0)p=s.length;
  for(i=0;i<s.length;i++){
    c=s.charAt(i);
    if(c>='1'&&c<='9')return i<p?p-i-1:p-i;
  }
  return null;
}
function zqP(m){
  return m<1e-300?Math.floor(Math.log10(m)):zqU(m,1).p;
}
function zqG(v){
  if(!isFinite(v))return zq2(v);
  if(!v)return'0';
  var m=Math.abs(v),e=null,f,p,t,u,x,l,s,n;
  for(;;){
    f=zqU(m,1);
    p=zqP(m);
    t=m<1e-300;
    u=t?+('1e'+(p+300)):f.u;
    x=t?v*1e300:v;
    l=e!==null?e-p:Math.floor(Math.log10(Math.abs(x)/u));
    s=zqF(x/u,Math.min(6,Math.max(0,2-l)));
    n=zqE(s);
    n=(n===null?l:n)+p;
    if(e===null&&n>-324&&n<309&&zqP(+('1e'+n))!==p){
      e=n;
      m=+('1e'+n);
      continue;
    }
    if(s.indexOf('.')>=0)s=s.replace(/0+$/,'').replace(/\.$/,'');
    return(s==='-0'?'0':s)+f.s;
  }
}
function zqN(v){
  var m=Math.abs(v);
  return!v||!isFinite(v)||m>=.01&&m*100+.5<1e8?zq2(v):zqG(v);
}
