// Chart.show_labels() on a picture whose chips the writer drew (g.zq-chips):
// a chip asks the page state to hide its series (or category) and hides
// the marks itself where no page script answers, then hides itself;
// "Show all" brings every chip and mark back. Chips and "Show all" are
// buttons for the keyboard too: a chip that hides hands its focus to "Show
// all", and "Show all" to the first chip it brings back.
function zqChips(){
  var svg=document.querySelector('svg');
  var band=svg?svg.querySelector('g.zq-chips'):null;
  if(!band)return;
  var showAll=band.querySelector('g.zq-chip-all');
  // The focus ring lies on the picture beside the chip.
  var ringInk=zqInk('#f1f5f9','#1f2937',zqBg(svg));
  function ring(){
    return ringInk;
  }
  function fact(e,name){
    return svg.zqFact?svg.zqFact(e,name):e.getAttribute(name);
  }
  // The marks a chip stands for: those of its series, or of its label.
  function marksOf(chip){
    var key=chip.getAttribute('data-chip-se'),name=chip.getAttribute('data-chip-by')==='label'?'data-lbl':'data-series';
    return Array.prototype.filter.call(svg.querySelectorAll(name==='data-lbl'?'[data-idx]':'[data-series],[data-idx]'),function(e){
      return!e.closest('[data-legend],.zq-leg-grp,.zq-chips')&&fact(e,name)===key;
    });
  }
  function ask(chip){
    var key=chip.getAttribute('data-chip-se');
    var detail=chip.getAttribute('data-chip-by')==='label'?{label:key}:{series:key};
    return svg.dispatchEvent(new CustomEvent('zq-state',{detail:detail,cancelable:true}));
  }
  var hidden=[];
  band.querySelectorAll('g.zq-chip').forEach(function(chip){
    function hideChip(){
      chip.style.display='none';
      hidden.push(chip);
      showAll.style.display='';
      if(ask(chip))marksOf(chip).forEach(function(e){
        e.style.display='none';
      });
      if(document.activeElement===chip)showAll.focus();
    }
    chip.addEventListener('click',hideChip);
    zqButton(chip,hideChip,ring);
  });
  function showEvery(){
    var back=hidden.length?hidden[0]:null;
    hidden.forEach(function(chip){
      chip.style.display='';
      if(ask(chip))marksOf(chip).forEach(function(e){
        e.style.display='';
      });
    });
    hidden=[];
    showAll.style.display='none';
    if(back&&document.activeElement===showAll)back.focus();
  }
  showAll.addEventListener('click',showEvery);
  zqButton(showAll,showEvery,ring);
}
if(document.readyState==='loading')document.addEventListener('DOMContentLoaded',zqChips);
else zqChips();
