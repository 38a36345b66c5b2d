// The hover of a merged heatmap grid: one element over the cells (data-grid-x
// and data-grid-y the cells' edges, data-grid-v their values, data-grid-r and
// data-grid-c the row and column names) that, under the pointer, takes the
// card index and values of the cell there, and moves the highlight after it
// (data-grid-mark) onto that cell. The cell is the last edge at or before
// the pointer on each axis (an empty row or column, whose two edges are
// equal, is never found), nothing past the last edge. Listeners on the
// target itself run before the page script's listeners on the wrapper and
// the document see the event. It runs right after the picture it serves.
(function(){
  var s=document.currentScript,svg=s&&s.previousElementSibling;
  if(!svg||!svg.querySelectorAll)return;
  function nums(t){
    return String(t||'').split(',').map(Number);
  }
  function names(t){
    try{
      var a=JSON.parse(t||'[]');
      return Array.isArray(a)?a:[];
    }catch(_){
      return[];
    }
  }
  function find(E,v){
    var n=E.length-1;
    if(!(n>0&&v>=E[0]&&v<E[n]))return-1;
    var lo=0,hi=n;
    while(hi-lo>1){
      var m=(lo+hi)>>1;
      if(E[m]<=v)lo=m;
      else hi=m;
    }
    return lo;
  }
  [].forEach.call(svg.querySelectorAll('[data-grid-x]'),function(el){
    var X=nums(el.getAttribute('data-grid-x')),Y=nums(el.getAttribute('data-grid-y')),V=String(el.getAttribute('data-grid-v')||'').split(','),RN=names(el.getAttribute('data-grid-r')),CN=names(el.getAttribute('data-grid-c')),C=X.length-1,hl=el.nextElementSibling;
    if(hl&&!hl.hasAttribute('data-grid-mark'))hl=null;
    function mark(v){
      if(hl)hl.setAttribute('visibility',v);
    }
    function at(e){
      var m=svg.getScreenCTM(),i=-1,j=-1;
      if(m){
        var p=svg.createSVGPoint();
        p.x=e.clientX;
        p.y=e.clientY;
        p=p.matrixTransform(m.inverse());
        j=find(X,p.x);
        i=find(Y,p.y);
      }
      if(i<0||j<0){
        el.removeAttribute('data-idx');
        mark('hidden');
        return;
      }
      var k=i*C+j;
      el.setAttribute('data-idx',k);
      el.setAttribute('data-v',k<V.length?V[k]:'');
      if(RN.length)el.setAttribute('data-r',RN[i]==null?'':RN[i]);
      if(CN.length)el.setAttribute('data-c',CN[j]==null?'':CN[j]);
      if(hl){
        hl.setAttribute('x',X[j]-1);
        hl.setAttribute('y',Y[i]-1);
        hl.setAttribute('width',X[j+1]-X[j]+2);
        hl.setAttribute('height',Y[i+1]-Y[i]+2);
        mark('visible');
      }
    }
    ['pointermove','pointerdown','pointerup'].forEach(function(t){
      el.addEventListener(t,at);
    });
    el.addEventListener('pointerleave',function(){
      mark('hidden');
    });
  });
})();
