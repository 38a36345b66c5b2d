// What the layouts of bars, plots and pies share, before the one a page
// carries (after the shared page script, whose state and marks they read).
// Sets the layout to one made by init (none when init finds nothing to lay
// out), made when the page is idle after loading or at the latest before
// the state first changes the picture (init keeps what was drawn); every
// pass ends by writing what it laid out.
function lazyLayout(init){
  var lay=null;
  prepare=function(){
    if(!lay)lay=init()||function(){};
  };
  layout=function(){
    prepare();
    lay();
    land();
  };
}
// What the layouts share: an attribute as a number (0 when unreadable), two
// decimals, an element's tag, and what the first render drew of elements
// (the attributes named, their text) with the way back to it, a mark the
// state hides staying out of the picture.
// A layout pass starts from the drawn picture without writing it back: it
// reads the attributes it lays out through attr() and num() (the value this
// pass set, else the drawn one) and sets them through put(); land() then
// writes, once, only what differs from the page as it stands, the drawn
// value wherever the pass set nothing. So every attribute is written at
// most once a pass, and no element the pass leaves as drawn is touched.
var pass=1,putNow=[],putBefore=[];
function attr(e,n){
  if(e.zqPass===pass&&e.zqAt[n]===pass)return e.zqNew[n];
  var d=e.zqDrawn;
  return d&&n in d?d[n]:ga(e,n);
}
function num(e,a){
  var v=parseFloat(attr(e,a));
  return isFinite(v)?v:0;
}
function put(e,n,v){
  var d=e.zqDrawn||(e.zqDrawn={});
  if(!(n in d))d[n]=ga(e,n);
  if(e.zqPass!==pass){
    if(!e.zqNew){
      e.zqNew={};
      e.zqAt={};
      e.zqShown={};
    }
    e.zqPass=pass;
    putNow.push(e);
  }
  e.zqNew[n]=v===null?null:String(v);
  e.zqAt[n]=pass;
}
// Writes one element as this pass wants it: what it set, else as drawn;
// answers whether anything stays off the drawn picture.
function landOne(e){
  var d=e.zqDrawn,o=e.zqShown,mine=e.zqPass===pass,off=false;
  // What is shown is kept once written (never deleted: an object that
  // loses members turns slow for every later pass).
  for(var n in d){
    if(n==='style')continue;
    var was=d[n],want=mine&&e.zqAt[n]===pass?e.zqNew[n]:was,now=n in o?o[n]:was;
    // The drawn text itself always comes back to the byte.
    if(want!==now&&(want===was||!alike(want,now))){
      if(want===null)e.removeAttribute(n);
      else e.setAttribute(n,want);
      o[n]=want;
    }
    // Off while the text shown is not the drawn one, so that the way back
    // restores it to the byte.
    if((n in o?o[n]:was)!==was)off=true;
  }
  return off;
}
// Two attribute values that draw alike: the same text, or the same number
// written another way (the renderer writes "1.00" where a pass puts "1"), so
// that a pass does not write back what the page already shows.
function alike(a,b){
  if(a===b)return true;
  if(a===null||b===null||a===''||b==='')return false;
  var x=+a;
  return x===x&&x===+b;
}
function land(){
  var still=[],k,e;
  for(k=0;k<putNow.length;k++){
    e=putNow[k];
    e.zqLanded=pass;
    if(landOne(e))still.push(e);
  }
  for(k=0;k<putBefore.length;k++){
    e=putBefore[k];
    if(e.zqLanded===pass)continue;
    if(landOne(e))still.push(e);
  }
  putNow=[];
  putBefore=still;
  pass++;
}
function r2(v){
  return Math.round(v*100)/100;
}
function tag(e){
  return e.tagName.toLowerCase();
}
// Keeps the named attributes an element was drawn with (those it has; one
// it lacks is kept as absent when a layout first sets it) and its text.
function keepDrawn(list,names){
  return function(e){
    var a={};
    each(names,function(n){
      var v=ga(e,n);
      if(v!==null)a[n]=v;
    });
    if(!('style' in a))a.style=null;
    e.zqDrawn=a;
    // What put() keeps of a pass, made here while the page is idle rather
    // than on the first interaction, for every element at once.
    if(!e.zqNew){
      e.zqNew={};
      e.zqAt={};
      e.zqShown={};
      e.zqPass=0;
    }
    list.push([e,a,e.textContent]);
  };
}
// The plot less the margin on every side, while that leaves a plot:
// [left, top, width, height].
function insetPlot(left,top,width,height,margin){
  if(2*margin<width&&2*margin<height)return[left+margin,top+margin,width-2*margin,height-2*margin];
  return[left,top,width,height];
}
// The drawn inline style (unless a selection or focus holds the marks'
// styles) and text come back at the start of a pass; the attributes that
// layouts set come back through land().
function restoreDrawn(list,style){
  each(list,function(q){
    var e=q[0],v=q[1].style,now=style&&v!==undefined?ga(e,'style'):v;
    var gone=now!==v&&now!==null&&e.style.display==='none'&&hidden(e);
    // A hidden mark drawn without a style, whose style is only its hide,
    // is as the restore would leave it.
    if(now!==v&&!(gone&&v===null&&e.style.length===1)){
      if(v===null)e.removeAttribute('style');
      else e.setAttribute('style',v);
      if(gone)e.style.display='none';
    }
    if(tag(e)==='text'&&e.textContent!==q[2])e.textContent=q[2];
  });
}
