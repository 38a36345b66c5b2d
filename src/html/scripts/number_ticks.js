// The page scripts' tick forms, after the number forms:
//   zqT(v, largest, step, f2) a re-laid tick: two decimals when the first
//           render wrote them (f2, see zqD) and they still read, else the
//           general axis form of that largest tick and step (zqK);
//   zqD(ticks) whether every tick text has two decimals;
//   zqC(r)  the least 1, 2 or 5 times a power of ten at or above r;
//   zqA(lo, hi, k) nice ticks of k intervals covering [lo, hi], the top
//           one at 0 when nothing is above it: {mn, st}.
function zqK(v,f){
  if(!v)return'0';
  if(f.s.charAt(0)!=='e')return zqF(v/f.u,f.d)+f.s;
  var m=Math.abs(v),e=Math.floor(Math.log10(m)+1e-9),d=Math.max(f.d-Math.round(Math.log10(f.u))+e,0),p=Math.pow(10,d);
  if(Math.round(m/+('1e'+e)*p)>=10*p){
    e++;
    d=Math.max(d-1,0);
  }
  return zqF(v/+('1e'+e),d)+'e'+e;
}
function zqT(v,L,st,f2){
  return f2&&st>=.01&&L<1e6?zq2(v):zqK(v,zqU(L,st));
}
function zqD(l){
  return l.length>0&&[].every.call(l,function(t){
    return/^-?\d+\.\d\d$/.test(t.textContent.trim());
  });
}
function zqC(r){
  if(!(r>0&&r<1/0))return 1;
  var b=+('1e'+Math.floor(Math.log10(r))),f=r/b;
  return(f<=1+1e-12?1:f<=2+1e-12?2:f<=5+1e-12?5:10)*b;
}
function zqA(lo,hi,k){
  var st=zqC(hi/k-lo/k),a,g;
  for(g=0;g<64;g++){
    a=hi<=0?Math.ceil(hi/st-1e-9)*st-st*k:Math.floor(lo/st+1e-9)*st;
    if((hi<=0?a<=lo+1e-9*st:a+st*k>=hi-1e-9*st)||!isFinite(a+st*k))break;
    st=zqC(st*1.01);
  }
  return{mn:a,st:st};
}
